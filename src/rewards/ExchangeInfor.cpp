/*
 * Reads the exchange-information reply into string fields and keeps the whole object, then copies
 * chosen fields of that object into the settings store under the forms' keys. Every copy goes
 * through store(), which removes the key of a field the reply leaves out and, by its rule, stores
 * or skips a null. The account part goes through storeAccount(), which does nothing for an empty
 * record. The balance helpers read survey_point from a reply or from the store, and write it back
 * as decimal text.
 */
#include "rewards/ExchangeInfor.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

#include <utility>
#include <vector>

ExchangeInfor ExchangeInfor::modelWithDic(const QJsonObject& dic) {
    ExchangeInfor model;
    model.initWithDic(dic);
    return model;
}

// Keeps the raw object so the store methods can tell a field left out from one given as null,
// which the parsed fields cannot show.
void ExchangeInfor::initWithDic(const QJsonObject& dic) {
    dic_ = dic;
    fill(dic, QStringLiteral("login_id"), login_id);
    fill(dic, QStringLiteral("mobile"), mobile);
    fill(dic, QStringLiteral("valid_email"), valid_email);
    fill(dic, QStringLiteral("valid_mobile"), valid_mobile);
    fill(dic, QStringLiteral("name"), name);
    fill(dic, QStringLiteral("birthday"), birthday);
    fill(dic, QStringLiteral("idpic"), idpic);
    fill(dic, QStringLiteral("isid"), isid);
    fill(dic, QStringLiteral("alipay"), alipay);
    fill(dic, QStringLiteral("qq"), qq);
    fill(dic, QStringLiteral("address"), address);
    fill(dic, QStringLiteral("postalcode"), postalcode);
    fill(dic, QStringLiteral("id"), idCard_id);
    fill(dic, QStringLiteral("gender"), gender);
    fill(dic, QStringLiteral("survey_point"), survey_point);
}

void ExchangeInfor::store(const QString& replyKey, const QString& key, NullRule rule) const {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    if (!dic_.contains(replyKey)) {
        defaults.removeObjectForKey(key);
        return;
    }
    const QJsonValue value = dic_.value(replyKey);
    if (value.isNull() && rule == NullRule::KeepStored)
        return;
    defaults.setObject(ns::Json::text(value), key);
}

void ExchangeInfor::storeForExchangeForms() const {
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("name"), keys::name},
        {QStringLiteral("address"), keys::address},
        {QStringLiteral("alipay"), keys::alipay},
        {QStringLiteral("qq"), keys::QQ},
        {QStringLiteral("id"), keys::Host_idCard},
        {QStringLiteral("gender"), keys::Host_gender},
        {QStringLiteral("birthday"), keys::Host_birthday},
    };
    for (const auto& [replyKey, key] : fields)
        store(replyKey, key, NullRule::StoreEmpty);
    storeAccount(true);
}

// Without the empty-record guard every key below would be removed, because store() removes the key
// of any field the record lacks. The synchronize at the end is reached only past that guard.
void ExchangeInfor::storeAccount(bool withConfirmations) const {
    // An empty record is a member without exchange information; it says nothing of the account.
    if (dic_.isEmpty())
        return;
    std::vector<std::pair<QString, QString>> fields;
    if (withConfirmations) {
        fields.emplace_back(QStringLiteral("valid_email"), keys::valid_email);
        fields.emplace_back(QStringLiteral("valid_mobile"), keys::valid_mobile);
    }
    fields.emplace_back(QStringLiteral("login_id"), keys::email);
    fields.emplace_back(QStringLiteral("mobile"), keys::phoneNum);
    for (const auto& [replyKey, key] : fields)
        store(replyKey, key, NullRule::StoreEmpty);
    ns::UserDefaults::standardUserDefaults().synchronize();
}

void ExchangeInfor::storeContacts() const {
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("name"), keys::name},
        {QStringLiteral("address"), keys::address},
        {QStringLiteral("alipay"), keys::alipay},
        {QStringLiteral("qq"), keys::QQ},
    };
    for (const auto& [replyKey, key] : fields)
        store(replyKey, key, NullRule::KeepStored);
    storeAccount(false);
}

void ExchangeInfor::storeCarriedBalance() const {
    if (const auto balance = balanceIn(dic_))
        storeBalance(*balance);
}

std::optional<qint64> ExchangeInfor::balanceIn(const QJsonObject& data) {
    const QJsonValue value = data.value(QStringLiteral("survey_point"));
    // A JSON number counts as numeric at once; a string counts only when its trimmed text parses
    // as a whole number, so " 120 " passes while "12.5", "abc", null or a missing field give
    // nothing.
    bool numeric = value.isDouble();
    if (value.isString())
        value.toString().trimmed().toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    return ns::Json::integer(value);
}

qint64 ExchangeInfor::storedBalance() {
    const auto text = ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point);
    // A missing key is passed as the empty text through the same conversion as a stored one.
    return ns::Json::integer(QJsonValue(text.value_or(QString())));
}

void ExchangeInfor::storeBalance(qint64 balance) {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    // Stored as decimal text, 1500 as "1500", and written out at once.
    defaults.setObject(QString::number(balance), keys::survey_point);
    defaults.synchronize();
}
