/*
 * Reads a comment text rule from a dictionary. setPreg keeps the number and, for patterns 1 to 7,
 * takes the display name from a fixed table by position.
 */
#include "community/PregModel.h"

#include <array>

PregModel PregModel::modelWithDic(const QJsonObject& dic) {
    PregModel rule;
    rule.initWithDic(dic);
    return rule;
}

void PregModel::initWithDic(const QJsonObject& dic) {
    // Starting from the current preg means a missing key keeps it, and passing it through setPreg
    // keeps pregStr in step.
    int value = preg;
    fill(dic, QStringLiteral("preg"), value);
    setPreg(value);
    fill(dic, QStringLiteral("min"), min);
    fill(dic, QStringLiteral("max"), max);
}

void PregModel::setPreg(int value) {
    static const std::array<QString, 7> names = {
        QStringLiteral("整数"),         QStringLiteral("小数"), QStringLiteral("正确的邮箱地址"),
        QStringLiteral("正确的手机号"), QStringLiteral("字母"), QStringLiteral("数字字母下划线"),
        QStringLiteral("网址")};
    preg = value;
    // The index is value-1, so 3 takes the third name; 0 (the length rule) and any value outside 1
    // to 7 leave pregStr as it was.
    if (value >= 1 && value <= 7)
        pregStr = names[size_t(value - 1)];
}
