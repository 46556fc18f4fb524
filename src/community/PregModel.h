#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The rule a topic sets for the text of a comment: a length rule (`preg` 0) with `min` and `max`
// ("" meaning no bound), or a pattern (1 to 7) named by `pregStr`.
class PregModel : public BaseModel {
public:
    static PregModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Also names the pattern for 1 to 7; other values leave the name as it was.
    void setPreg(int value);

    int preg = 0;
    QString min;
    QString max;
    QString pregStr;
};
