#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The member's stored exchange information: the "data" of "getInfoForExchange". Copies of it
// in the settings store are the exchange forms' prefills.
class ExchangeInfor : public BaseModel {
public:
    static ExchangeInfor modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // The prize tab's copy: "name", "address", "alipay", "QQ", "Host_idCard", "Host_gender",
    // "Host_birthday", and the account's "valid_email", "valid_mobile", "email", "phoneNum".
    // A field given as null (or as another kind of value) is stored as the empty text; one the
    // reply leaves out removes its key. An empty record leaves the account's four keys alone.
    void storeForExchangeForms() const;
    // The exchange-information page's copy: "name", "address", "alipay", "QQ", and the
    // account's "email" and "phoneNum". A null exchange field leaves its key as it was; one
    // left out removes it. The contacts are stored as for the prize tab.
    void storeContacts() const;
    // The balance of the reply, stored when the reply carries one (Home, the tap rule and the
    // grey prices read it).
    void storeCarriedBalance() const;

    // The member's coin balance, "survey_point": in a reply's data (a number or a numeric
    // text; nothing when it carries none), in the settings store (0 when none), stored.
    static std::optional<qint64> balanceIn(const QJsonObject& data);
    static qint64 storedBalance();
    static void storeBalance(qint64 balance);

    QString login_id;
    QString mobile;
    QString valid_email;
    QString valid_mobile;
    QString name;
    QString birthday;
    QString idpic;
    QString isid;
    QString alipay;
    QString qq;
    QString address;
    QString postalcode;
    QString idCard_id; // the reply's "id"
    QString gender;
    int survey_point = 0;

private:
    // What a null does; a missing field removes the key.
    enum class NullRule { StoreEmpty, KeepStored };
    void store(const QString& replyKey, const QString& key, NullRule rule) const;
    // "email" and "phoneNum" (and with the confirmations "valid_email" and "valid_mobile") as
    // the record gives them: null as the empty text, left out removed.
    void storeAccount(bool withConfirmations) const;

    QJsonObject dic_;
};
