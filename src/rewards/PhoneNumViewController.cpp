/*
 * Defines the phone-credit form: one row bound to the stored phone number, a mobile-number check
 * on the trimmed text, an exchange request with four empty fields, and the form's own client
 * channel.
 */
#include "rewards/PhoneNumViewController.h"

#include "common/records/NSStringPredicate.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"

std::vector<ExchangeFormViewController::Row> PhoneNumViewController::rows() const {
    return {{QStringLiteral("手机号码:"), keys::phoneNum, false, Bound::Phone}};
}

std::optional<QString> PhoneNumViewController::check() const {
    // Trimming comes first, so a number typed with surrounding spaces still passes.
    if (!NSStringPredicate::isValidateMobile(RequestJiaMi::getTrimText(fieldText(0))))
        return QStringLiteral("手机号码格式错误");
    return std::nullopt;
}

RequestParams PhoneNumViewController::exchangeParams() const {
    return exchangeRequest(QString(), QString(), QString(), QString());
}

ExchangeFormViewController::Channel PhoneNumViewController::channel() const {
    return Channel::OwnClient;
}

QString PhoneNumViewController::changeMessage() const {
    return QStringLiteral("更换手机号码");
}
