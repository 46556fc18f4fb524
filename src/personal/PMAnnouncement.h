#pragma once

#include "common/records/BaseModel.h"
#include "common/records/PMNotification.h"

#include <QJsonObject>
#include <QString>

// One site announcement of the "getNews" reply; `info` is its HTML text.
class PMAnnouncement : public BaseModel {
public:
    QString intro;
    QString news_id;
    QString title;
    QString add_datetime;
    QString info;

    PMAnnouncement() = default;
    explicit PMAnnouncement(const QJsonObject& dic) { initWithDic(dic); }
    void initWithDic(const QJsonObject& dic);

    // The notification row's record: time, title, body, text and id of the announcement.
    PMNotification toNotification() const;
};
