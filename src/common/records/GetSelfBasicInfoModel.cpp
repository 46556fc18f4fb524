/*
 * Reads the member's record from a reply object and writes its account parts to the settings
 * store. initWithDic fills the fields through BaseModel's tolerant fill and keeps the raw contact
 * and confirmation values in given_. That lets storeAccount tell a key left out from one given as
 * null. storeAccount does nothing for a record built from an empty object, and it ends through
 * storeContacts, whose synchronize comes after every write.
 */
#include "common/records/GetSelfBasicInfoModel.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

void GetSelfBasicInfoModel::storeAccount() const {
    // An object with any key at all, even only unknown ones, counts as not empty here.
    if (emptyRecord_)
        return;
    auto& store = ns::UserDefaults::standardUserDefaults();
    // An empty or missing nickname leaves the stored one as it is.
    if (!nickname.isEmpty())
        store.setObject(nickname, keys::nickName);
    // The confirmations follow the reply: one it leaves out is no longer known.
    const std::pair<QLatin1StringView, const QString&> confirmations[] = {
        {QLatin1StringView("valid_email"), keys::valid_email},
        {QLatin1StringView("valid_mobile"), keys::valid_mobile}};
    for (const auto& [replyKey, key] : confirmations) {
        // A key given as null is still contained, so it is stored rather than removed.
        if (given_.contains(replyKey))
            store.setObject(ns::Json::text(given_.value(replyKey)), key);
        else
            store.removeObjectForKey(key);
    }
    // Runs last, so its synchronize follows the nickname and confirmation writes above.
    storeContacts(given_);
}

void GetSelfBasicInfoModel::storeContacts(const QJsonObject& data) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    const std::pair<QLatin1StringView, const QString&> contacts[] = {
        {QLatin1StringView("login_id"), keys::email},
        {QLatin1StringView("mobile"), keys::phoneNum}};
    for (const auto& [replyKey, key] : contacts) {
        const QJsonValue value = data.value(replyKey);
        // isNull is true only for an explicit JSON null. A missing key reads as undefined and
        // falls through both branches, keeping the stored value.
        if (value.isNull())
            store.setObject(QString(), key);
        else if (value.isString() || value.isDouble())
            store.setObject(ns::Json::text(value), key);
    }
    store.synchronize();
}

GetSelfBasicInfoModel GetSelfBasicInfoModel::modelWithDic(const QJsonObject& dic) {
    GetSelfBasicInfoModel model;
    model.initWithDic(dic);
    return model;
}

void GetSelfBasicInfoModel::initWithDic(const QJsonObject& dic) {
    emptyRecord_ = dic.isEmpty();
    fill(dic, QStringLiteral("member_id"), member_id);
    fill(dic, QStringLiteral("nickname"), nickname);
    fill(dic, QStringLiteral("avatar"), avatar);
    fill(dic, QStringLiteral("grade"), grade);
    fill(dic, QStringLiteral("points"), points);
    fill(dic, QStringLiteral("login_id"), login_id);
    fill(dic, QStringLiteral("mobile"), mobile);
    fill(dic, QStringLiteral("valid_email"), valid_email);
    fill(dic, QStringLiteral("valid_mobile"), valid_mobile);
    fill(dic, QStringLiteral("name"), name);
    fill(dic, QStringLiteral("gender"), gender);
    fill(dic, QStringLiteral("birthday"), birthday);
    fill(dic, QStringLiteral("province"), province);
    fill(dic, QStringLiteral("city"), city);
    fill(dic, QStringLiteral("survey_num"), survey_num);
    fill(dic, QStringLiteral("activity_num"), activity_num);
    fill(dic, QStringLiteral("bbs_num"), bbs_num);
    fill(dic, QStringLiteral("survey_pc_num"), survey_pc_num);
    fill(dic, QStringLiteral("news_num"), news_num);
    fill(dic, QStringLiteral("uid"), uid);
    fill(dic, QStringLiteral("survey_point"), survey_point);
    fill(dic, QStringLiteral("marriage"), marriage);
    fill(dic, QStringLiteral("education"), education);
    fill(dic, QStringLiteral("job"), job);
    fill(dic, QStringLiteral("salary"), salary);
    fill(dic, QStringLiteral("family_income"), family_income);
    fill(dic, QStringLiteral("car"), car);
    fill(dic, QStringLiteral("car_model"), car_model);
    fill(dic, QStringLiteral("baby"), baby);
    fill(dic, QStringLiteral("baby_birthday"), baby_birthday);
    fill(dic, QStringLiteral("house"), house);
    fill(dic, QStringLiteral("im_id"), im_id);
    // Copied raw, null included. A key the reply leaves out is never inserted, and storeAccount
    // reads that absence as left out.
    for (const QLatin1StringView key :
         {QLatin1StringView("login_id"), QLatin1StringView("mobile"),
          QLatin1StringView("valid_email"), QLatin1StringView("valid_mobile")})
        if (dic.contains(key))
            given_.insert(key, dic.value(key));
}
