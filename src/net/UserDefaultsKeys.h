#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Every key of the settings store, declared once. Values are texts (numbers as decimal text)
// unless said otherwise.
namespace keys {

// Kept through Config.
inline const QString LoginRecord = QStringLiteral("LoginRecord");
inline const QString SNSNummber = QStringLiteral("SNSNummber");
inline const QString CurrentSNSAuthedNummber = QStringLiteral("CurrentSNSAuthedNummber");
inline const QString APNS_Activity = QStringLiteral("APNS_Activity");
inline const QString WhichSurvey = QStringLiteral("WhichSurvey");
inline const QString token = QStringLiteral("token");
inline const QString AfterNFShow = QStringLiteral("AfterNFShow");

// The member's state, written by log-ins, token renewal and the home page.
inline const QString HostId = QStringLiteral("HostId");
inline const QString nickName = QStringLiteral("nickName");
inline const QString hostAvatar = QStringLiteral("hostAvatar");
inline const QString grade = QStringLiteral("grade");
inline const QString survey_point = QStringLiteral("survey_point");
inline const QString survey_num = QStringLiteral("survey_num");
inline const QString survey_pc_num = QStringLiteral("survey_pc_num");
inline const QString activity_num = QStringLiteral("activity_num");
inline const QString bbs_num = QStringLiteral("bbs_num");
inline const QString news_num = QStringLiteral("news_num");
inline const QString uid = QStringLiteral("uid");
inline const QString sns = QStringLiteral("sns");
inline const QString valid_email = QStringLiteral("valid_email");
inline const QString valid_mobile = QStringLiteral("valid_mobile");
inline const QString phoneNum = QStringLiteral("phoneNum");
inline const QString email = QStringLiteral("email");
inline const QString DuanXin = QStringLiteral("DuanXin");
inline const QString isLogin = QStringLiteral("isLogin");
inline const QString myIM_id = QStringLiteral("myIM_id");
inline const QString headerImage = QStringLiteral("headerImage"); // JPEG bytes
inline const QString my_uid = QStringLiteral("my_uid");
inline const QString project = QStringLiteral("project");
// The name of the questionnaire last tapped: the title of the page the profile form opens.
inline const QString title = QStringLiteral("title");

// The stored exchange information ("getInfoForExchange"): the exchange forms' prefills.
inline const QString name = QStringLiteral("name");
inline const QString address = QStringLiteral("address");
inline const QString alipay = QStringLiteral("alipay");
inline const QString QQ = QStringLiteral("QQ");
inline const QString Host_idCard = QStringLiteral("Host_idCard");
inline const QString Host_gender = QStringLiteral("Host_gender");
inline const QString Host_birthday = QStringLiteral("Host_birthday");

// Owned by single features.
inline const QString APPFIRSTRun = QStringLiteral("APPFIRSTRun");
inline const QString CFBundleVersion = QStringLiteral("CFBundleVersion");
inline const QString UDID_InKeychain = QStringLiteral("UDID_InKeychain");
inline const QString AvailableAccount = QStringLiteral("AvailableAccount");
inline const QString UserAgent = QStringLiteral("UserAgent");

// The personal-information form's answers (display texts) and the member's place.
inline const QString sex = QStringLiteral("sex");
inline const QString birthday = QStringLiteral("birthday");
inline const QString marriage = QStringLiteral("marriage");
inline const QString education = QStringLiteral("education");
inline const QString job = QStringLiteral("job");
inline const QString salary = QStringLiteral("salary");
inline const QString family_income = QStringLiteral("family_income");
inline const QString house = QStringLiteral("house");
inline const QString car = QStringLiteral("car");
inline const QString city = QStringLiteral("city"); // the shown place text
inline const QString baby = QStringLiteral("baby");
inline const QString baby_birthday = QStringLiteral("baby_birthday");
inline const QString cityCode = QStringLiteral("cityCode");
inline const QString provinceCode = QStringLiteral("provinceCode");
inline const QString cityName = QStringLiteral("cityName");
inline const QString provinceName = QStringLiteral("provinceName");

// Whose a key is. A member's key is forgotten whenever a log-in ends (log-out, a log-in that is
// no longer valid, the unbinding of the log-in account): nothing of one member may reach the next
// member on the device. A device's key stays.
enum class Owner { Member, Device };

struct StoredKey {
    QString key;
    Owner owner;
};

// Every key above, each once, with its owner: the one list that says what a log-in's end forgets.
const std::vector<StoredKey>& all();
// The keys of all() that belong to the member.
QStringList memberKeys();

} // namespace keys
