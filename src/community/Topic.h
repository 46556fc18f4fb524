#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// A question put to a discussion group, as "getReplyingTopics" and "getRepliedTopics" list it;
// also the topic that replies and comments belong to. The period's two days are texts already:
// "不限" for a time of 0, otherwise "yyyy.MM.dd" in local time.
class Topic : public BaseModel {
public:
    static Topic modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // "时间不限" when both days read the same, otherwise "<start> ~ <end>".
    QString timeToShow() const;

    int tid = 0;
    QString subject;
    QString start_time;
    QString end_time;
    int has_ps = 0;
    int last_post = 0;

protected:
    // Whole seconds since 1970 from a number or a numeric text; nothing for null, a missing key
    // or another type.
    static std::optional<qint64> seconds(const QJsonObject& dic, const QString& key);
};
