/*
 * Supplies the exchange form's rows, checks and request for goods sent by post. The name and the
 * address must not be blank, and the phone row, after trimming, must pass the mobile rule.
 */
#include "rewards/ShiWuViewController.h"

#include "common/records/NSStringPredicate.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"

namespace {
// Row indexes in the order rows() lists them.
enum { NameRow, AddressRow, PhoneRow };
}

std::vector<ExchangeFormViewController::Row> ShiWuViewController::rows() const {
    return {{QStringLiteral("姓名:"), keys::name, true},
            {QStringLiteral("邮寄地址:"), keys::address, true},
            {QStringLiteral("手机号码:"), keys::phoneNum, false, Bound::Phone}};
}

std::optional<QString> ShiWuViewController::check() const {
    if (isBlank(fieldText(NameRow)))
        return QStringLiteral("请填写姓名");
    if (isBlank(fieldText(AddressRow)))
        return QStringLiteral("请填写邮寄地址");
    // The shared mobile rule: the row is read-only, so a narrower rule would shut members out.
    if (!NSStringPredicate::isValidateMobile(RequestJiaMi::getTrimText(fieldText(PhoneRow))))
        return QStringLiteral("手机号码格式错误");
    return std::nullopt;
}

RequestParams ShiWuViewController::exchangeParams() const {
    // The phone number is checked but not passed to exchangeRequest; only the name and the address
    // travel.
    return exchangeRequest(fieldText(NameRow), QString(), QString(), fieldText(AddressRow));
}

ExchangeFormViewController::Channel ShiWuViewController::channel() const {
    return Channel::OwnClient;
}

QString ShiWuViewController::changeMessage() const {
    return QStringLiteral("更换手机号码");
}
