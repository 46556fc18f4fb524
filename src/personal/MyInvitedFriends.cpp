/*
 * Reads one invited friend's nickname, coins, member id, "add_datetime" text and avatar object
 * name from a list item.
 */
#include "personal/MyInvitedFriends.h"

void MyInvitedFriends::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("nickname"), nickname);
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("member_id"), member_id);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
    fill(dic, QStringLiteral("avatar"), avatar);
}
