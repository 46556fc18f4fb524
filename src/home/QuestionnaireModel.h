#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One questionnaire of the mobile or PC list ("myLiveSurveys", "myLivePCSurveys"). Fields carry
// the reply's key names; the texts derived from the id and the dates are set only when their
// key is in the reply.
class QuestionnaireModel : public BaseModel {
public:
    static QuestionnaireModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Also sets project_idStr.
    void setProject_id(int projectId);
    void setStart_time(int seconds);
    void setEnd_time(int seconds);

    // The kind answered on a computer; it goes to the PC list.
    static constexpr int PcClient = 2;

    int project_id = 0;
    // "P" and the id in seven digits with leading zeros ("P0000042").
    QString project_idStr;
    // This member's identifier of the questionnaire: it ends the page address.
    QString my_uid;
    QString project_name;
    QString manual_reward;
    int client = 0;
    int point_c = 0;
    int point_q = 0;
    int point_s = 0;
    int point_t = 0;
    int start_time = 0;   // seconds since 1970
    QString startTimeStr; // "yyyy.MM.dd", local time
    int end_time = 0;
    QString endTimeStr; // "预计截止日期 yyyy-MM-dd", local time
    QString welcome_info;
};
