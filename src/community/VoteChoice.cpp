/*
 * Turns choices into the JSON array a vote sends, writing each id as decimal text.
 */
#include "community/VoteChoice.h"

#include <QJsonObject>

QJsonArray VoteChoice::toJson(const std::vector<VoteChoice>& choices) {
    QJsonArray list;
    for (const VoteChoice& choice : choices)
        list.append(QJsonObject{{QStringLiteral("oid"), QString::number(choice.oid)},
                                {QStringLiteral("other"), choice.other}});
    return list;
}
