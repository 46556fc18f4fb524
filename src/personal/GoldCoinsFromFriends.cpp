/*
 * Copies the five reply keys into the matching fields; each fill call follows BaseModel's rules.
 */
#include "personal/GoldCoinsFromFriends.h"

void GoldCoinsFromFriends::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("nickname"), nickname);
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("remark"), remark);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
    fill(dic, QStringLiteral("avatar"), avatar);
}
