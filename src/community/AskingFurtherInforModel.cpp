/*
 * Builds a follow-up question from a JSON object. Topic fields are read first through Topic, then
 * the question's own fields. Finally the creation time is turned into local display text.
 */
#include "community/AskingFurtherInforModel.h"

#include <QDateTime>
#include <QLocale>

AskingFurtherInforModel AskingFurtherInforModel::modelWithDic(const QJsonObject& dic) {
    AskingFurtherInforModel model;
    model.initWithDic(dic);
    return model;
}

void AskingFurtherInforModel::initWithDic(const QJsonObject& dic) {
    Topic::initWithDic(dic);
    fill(dic, QStringLiteral("pid"), pid);
    fill(dic, QStringLiteral("parent_id"), parent_id);
    fill(dic, QStringLiteral("creator"), creator);
    fill(dic, QStringLiteral("creator_name"), creator_name);
    fill(dic, QStringLiteral("avatar"), avatar);
    fill(dic, QStringLiteral("content"), content);
    // A missing created_time leaves the field as it was, which is empty on a model made by
    // modelWithDic.
    if (const auto time = seconds(dic, QStringLiteral("created_time")))
        created_time = dateStrFromTimeStamp(double(*time));
}

QString AskingFurtherInforModel::dateStrFromTimeStamp(double seconds) {
    // Fractional seconds are cut off before conversion, so 1700000000.9 shows the same second as
    // 1700000000.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::LocalTime);
    return QLocale(QStringLiteral("zh_CN")).toString(moment, QStringLiteral("MM-dd HH:mm:ss"));
}
