/*
 * Builds the activity records from reply objects. Each factory makes an empty record and lets
 * initWithDic read its fields by key through BaseModel's fill; the history record reads the shared
 * fields through the base first, then awarded.
 */
#include "home/PMActivityHeaderM.h"

PMActivityHeaderM PMActivityHeaderM::pmActivityHeaderMWithDic(const QJsonObject& dic) {
    PMActivityHeaderM model;
    model.initWithDic(dic);
    return model;
}

void PMActivityHeaderM::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("aid"), aid);
    fill(dic, QStringLiteral("subject"), subject);
    fill(dic, QStringLiteral("info"), info);
    fill(dic, QStringLiteral("reward"), reward);
    fill(dic, QStringLiteral("start_date"), start_date);
    fill(dic, QStringLiteral("end_date"), end_date);
    fill(dic, QStringLiteral("status"), status);
}

PMHistoryActivity PMHistoryActivity::pmHistoryActivityWithDic(const QJsonObject& dic) {
    PMHistoryActivity model;
    model.initWithDic(dic);
    return model;
}

void PMHistoryActivity::initWithDic(const QJsonObject& dic) {
    PMActivityHeaderM::initWithDic(dic);
    fill(dic, QStringLiteral("awarded"), awarded);
}
