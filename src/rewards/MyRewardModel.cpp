/*
 * Builds one coin record from JSON, and keeps the signed display string in step with the point
 * value.
 */
#include "rewards/MyRewardModel.h"

#include <cstdlib>

MyRewardModel MyRewardModel::modelWithDic(const QJsonObject& dic) {
    MyRewardModel model;
    model.initWithDic(dic);
    return model;
}

void MyRewardModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("remark"), remark);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
    // Seeded with the current point, so if fill leaves it untouched setPoint only rewrites the
    // same value and its string.
    int value = point_;
    fill(dic, QStringLiteral("point"), value);
    setPoint(value);
}

void MyRewardModel::setPoint(int value) {
    point_ = value;
    // Widening to qint64 before qAbs lets the most negative int turn positive without overflow.
    pointStr_ = value >= 1 ? QStringLiteral("+ %1").arg(value)
                           : QStringLiteral("- %1").arg(qAbs(qint64(value)));
}
