/*
 * Defines the e-mail gift form: one row bound to the stored address, a check that the trimmed text
 * is an e-mail, an exchange request with four empty fields, and the overlay channel.
 */
#include "rewards/LipingViewController.h"

#include "common/records/NSStringPredicate.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"

std::vector<ExchangeFormViewController::Row> LipingViewController::rows() const {
    return {{QStringLiteral("邮箱:"), keys::email, false, Bound::Email}};
}

std::optional<QString> LipingViewController::check() const {
    // The text is trimmed before it is validated, so surrounding spaces do not fail the check.
    if (!NSStringPredicate::isValidateEmail(RequestJiaMi::getTrimText(fieldText(0))))
        return QStringLiteral("邮箱格式错误，请输入正确的邮箱");
    return std::nullopt;
}

RequestParams LipingViewController::exchangeParams() const {
    return exchangeRequest(QString(), QString(), QString(), QString());
}

ExchangeFormViewController::Channel LipingViewController::channel() const {
    return Channel::Overlay;
}

QString LipingViewController::changeMessage() const {
    return QStringLiteral("验证邮箱");
}
