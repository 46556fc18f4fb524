#pragma once

#include "community/VoteModel.h"

#include <QJsonArray>
#include <QString>
#include <vector>

// One element of the "checked" array of a vote: the option's id and the free text typed for it
// ("" when none).
struct VoteChoice {
    int oid = 0;
    QString other;

    static VoteChoice fromOption(const VoteModel& option) {
        return {option.oid, option.replyOther};
    }
    // {"oid": "%d", "other": text} for each, in order.
    static QJsonArray toJson(const std::vector<VoteChoice>& choices);
};
