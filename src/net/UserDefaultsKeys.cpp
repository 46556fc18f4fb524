#include "net/UserDefaultsKeys.h"

namespace keys {

const std::vector<StoredKey>& all() {
    static const std::vector<StoredKey> table = {
        // The log-in and how it was made.
        {token, Owner::Member},
        {isLogin, Owner::Member},
        {LoginRecord, Owner::Member},
        {SNSNummber, Owner::Member},
        {CurrentSNSAuthedNummber, Owner::Member},
        {DuanXin, Owner::Member},
        // Identities: the member's, the platform account's, the chat and questionnaire ids.
        {HostId, Owner::Member},
        {uid, Owner::Member},
        {sns, Owner::Member},
        {myIM_id, Owner::Member},
        {my_uid, Owner::Member},
        {project, Owner::Member},
        {title, Owner::Member},
        // The member's summary and counters.
        {nickName, Owner::Member},
        {hostAvatar, Owner::Member},
        {headerImage, Owner::Member},
        {grade, Owner::Member},
        {survey_point, Owner::Member},
        {survey_num, Owner::Member},
        {survey_pc_num, Owner::Member},
        {activity_num, Owner::Member},
        {bbs_num, Owner::Member},
        {news_num, Owner::Member},
        // Contacts and their confirmation.
        {phoneNum, Owner::Member},
        {email, Owner::Member},
        {valid_email, Owner::Member},
        {valid_mobile, Owner::Member},
        // The exchange information.
        {name, Owner::Member},
        {address, Owner::Member},
        {alipay, Owner::Member},
        {QQ, Owner::Member},
        {Host_idCard, Owner::Member},
        {Host_gender, Owner::Member},
        {Host_birthday, Owner::Member},
        // The personal-information answers and the member's place.
        {sex, Owner::Member},
        {birthday, Owner::Member},
        {marriage, Owner::Member},
        {education, Owner::Member},
        {job, Owner::Member},
        {salary, Owner::Member},
        {family_income, Owner::Member},
        {house, Owner::Member},
        {car, Owner::Member},
        {city, Owner::Member},
        {baby, Owner::Member},
        {baby_birthday, Owner::Member},
        {cityCode, Owner::Member},
        {provinceCode, Owner::Member},
        {cityName, Owner::Member},
        {provinceName, Owner::Member},
        // The device: its id, its first run and version, the guide's choice, the push that
        // launched the app, the list to open once, the browser identity, and the last account
        // typed on the log-in screen (offered again to whoever logs in next).
        {UDID_InKeychain, Owner::Device},
        {APPFIRSTRun, Owner::Device},
        {CFBundleVersion, Owner::Device},
        {AfterNFShow, Owner::Device},
        {APNS_Activity, Owner::Device},
        {WhichSurvey, Owner::Device},
        {UserAgent, Owner::Device},
        {AvailableAccount, Owner::Device},
    };
    return table;
}

QStringList memberKeys() {
    QStringList found;
    for (const StoredKey& stored : all()) {
        if (stored.owner == Owner::Member)
            found << stored.key;
    }
    return found;
}

} // namespace keys
