/*
 * Reads the invitation totals "people" and "point" from the reply's object.
 */
#include "personal/MyInvitation.h"

void MyInvitation::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("people"), people);
    fill(dic, QStringLiteral("point"), point);
}
