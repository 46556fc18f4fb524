#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The member's own account, counters and personal information, from the "data" object of the
// "getBasic", "myHome" and "snsCallback" replies. Integers are 0 and texts empty when the reply
// lacks the key. The reply's instant-messaging password is never kept: no screen reads it.
class GetSelfBasicInfoModel : public BaseModel {
public:
    static GetSelfBasicInfoModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Stores what the record gives of the member's account in the settings store: the
    // nickname when the record has one; the two confirmations as the reply gives them (null
    // as the empty text), one it leaves out removed; and the contacts as storeContacts does.
    void storeAccount() const;
    // The member's contacts from the "data" of a complete "getBasic" reply: the e-mail address
    // ("login_id") and the phone number ("mobile") are stored as they stand, an empty text or a
    // null as the empty text (the member cleared it). A contact the data leaves out, or gives
    // as something other than a text or a number, keeps the stored one.
    static void storeContacts(const QJsonObject& data);

    int member_id = 0;
    QString nickname;
    QString avatar;
    int grade = 0;
    int points = 0;
    QString login_id;
    QString mobile;
    QString valid_email;
    QString valid_mobile;
    QString name;
    QString gender;
    QString birthday;
    int province = 0;
    int city = 0;
    int survey_num = 0;
    int activity_num = 0;
    int bbs_num = 0;
    int survey_pc_num = 0;
    int news_num = 0;
    QString uid;
    int survey_point = 0;
    int marriage = 0;
    int education = 0;
    int job = 0;
    int salary = 0;
    int family_income = 0;
    int car = 0;
    int car_model = 0;
    int baby = 0;
    QString baby_birthday;
    int house = 0;
    QString im_id;

private:
    // "login_id", "mobile", "valid_email" and "valid_mobile" as the reply gave them.
    QJsonObject given_;
    bool emptyRecord_ = true; // a record of nothing says nothing of the account
};
