/*
 * Builds a PrizeModel from one JSON record of exchange history: each key is read into its field
 * through fill, and the "pass" letter also sets the review state the row shows.
 */
#include "rewards/PrizeModel.h"

PrizeModel PrizeModel::modelWithDic(const QJsonObject& dic) {
    PrizeModel model;
    model.initWithDic(dic);
    return model;
}

void PrizeModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("title"), title);
    fill(dic, QStringLiteral("picture"), picture);
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("prize_id"), prize_id);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
    QString state;
    fill(dic, QStringLiteral("pass"), state);
    // Only a record that carries "pass" goes through setPass, so without it pass and reviewStatus
    // keep what they held (empty on a fresh model).
    if (dic.contains(QStringLiteral("pass")))
        setPass(state);
    fill(dic, QStringLiteral("reply"), reply_);
}

void PrizeModel::setPass(const QString& value) {
    pass = value;
    if (value == QStringLiteral("U"))
        reviewStatus = QStringLiteral("待审核");
    else if (value == QStringLiteral("N"))
        reviewStatus = QStringLiteral("未通过");
    else if (value == QStringLiteral("Y"))
        reviewStatus = QStringLiteral("已完成");
}

QString PrizeModel::reply() const {
    // A missing comment shows no line rather than a bullet before nothing.
    return reply_.isEmpty() ? QString() : QStringLiteral("● ") + reply_;
}
