/*
 * Builds a bound platform account from one JSON object: the website, uid, token and user_name keys
 * go into the same-named fields.
 */
#include "account/MySNS.h"

MySNS MySNS::mySNSWithDic(const QJsonObject& dic) {
    MySNS record;
    record.initWithDic(dic);
    return record;
}

void MySNS::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("website"), website);
    fill(dic, QStringLiteral("uid"), uid);
    fill(dic, QStringLiteral("token"), token);
    fill(dic, QStringLiteral("user_name"), user_name);
}
