#include "personal/PMAnnouncement.h"

void PMAnnouncement::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("intro"), intro);
    fill(dic, QStringLiteral("news_id"), news_id);
    fill(dic, QStringLiteral("title"), title);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
    fill(dic, QStringLiteral("info"), info);
}

PMNotification PMAnnouncement::toNotification() const {
    PMNotification notification;
    notification.time = add_datetime;
    notification.title = title;
    notification.info = info;
    notification.alert = intro;
    // An announcement without an id is still an announcement: its row opens the page.
    notification.news_id = news_id.isNull() ? QStringLiteral("") : news_id;
    return notification;
}
