/*
 * Builds one vote option from its server dictionary and forms the text the results show for it.
 */
#include "community/VoteModel.h"

VoteModel VoteModel::modelWithDic(const QJsonObject& dic) {
    VoteModel option;
    option.initWithDic(dic);
    return option;
}

void VoteModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("oid"), oid);
    fill(dic, QStringLiteral("txt"), txt);
    fill(dic, QStringLiteral("random"), random);
    fill(dic, QStringLiteral("settings"), settings);
    // Reads from `settings`, so it must stay after the line that fills `settings` from `dic`.
    fill(settings, QStringLiteral("exclusive"), exclusive);
    fill(settings, QStringLiteral("other"), hasOther);
    fill(dic, QStringLiteral("other"), other);
    fill(dic, QStringLiteral("checked"), checked);
    fill(dic, QStringLiteral("votes"), votes);
}

QString VoteModel::txtToShow() const {
    // Only a checked option with free text gets the suffix: txt "Red" with other "dark" gives
    // "Red（dark）".
    if (checked != 0 && !other.isEmpty())
        return QStringLiteral("%1（%2）").arg(txt, other);
    return txt;
}
