#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One option of a topic's vote. `checked` and `other` are the member's earlier vote;
// `replyOther` is the free text typed for the option now (never from the server).
class VoteModel : public BaseModel {
public:
    static VoteModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // The option's text, followed by the earlier free text in full-width brackets when the
    // member chose the option with one.
    QString txtToShow() const;

    int oid = 0;
    QString txt;
    int random = 0;
    QJsonObject settings;
    int exclusive = 0; // choosing it clears every other choice
    int hasOther = 0;  // it takes a free text
    QString other;
    int checked = 0;
    double votes = 0;
    QString replyOther;
};
