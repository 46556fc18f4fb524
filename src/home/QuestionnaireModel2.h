#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One questionnaire of the member's history ("myHistorySurveys") with its review result.
class QuestionnaireModel2 : public BaseModel {
public:
    static QuestionnaireModel2 modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Also sets confirm_satausStr.
    void setConfirm_sataus(int status);
    // The review result's text: 0 "待审核", 1 "成功", 2 "配额已满", 3 "被甄别", 4 "时间短",
    // 5 "IP重复", 6 "电脑重复", 7 "城市不符", 8 "非目标城市", 9 "代理上网", any other "配额已满".
    static QString statusText(int status);

    // The review result shown as a success.
    static constexpr int SuccessStatus = 1;

    int project_id = 0;
    QString project_name;
    int back_time = 0;
    int finish_sataus = 0;
    int confirm_sataus = 0;
    // Empty when the reply gives no review result.
    QString confirm_satausStr;
    int point = 0;
    int jfb = 0;
};
