#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One stored push notification (and, on the announcement list, one announcement). Fields are
// named like the keys of the stored dictionary; a field the dictionary does not carry stays a
// null text.
class PMNotification : public BaseModel {
public:
    QString title;
    QString alert;
    QString time;
    QString activity; // the destination code of the push ("PresentNewView")
    QString idInDB;   // the row's id as decimal text; set by the store, not by the dictionary
    QString info;     // an announcement's body
    QString news_id;  // an announcement's id

    PMNotification() = default;
    // Fills the fields named by the dictionary's keys (BaseModel's tolerant filling: a text, or
    // a number as its text; null, other types and unknown keys are ignored).
    explicit PMNotification(const QJsonObject& dic) { initWithDic(dic); }
    void initWithDic(const QJsonObject& dic);
    static PMNotification modelWithDic(const QJsonObject& dic) { return PMNotification(dic); }
};
