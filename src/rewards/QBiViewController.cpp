/*
 * Supplies the exchange form's rows, checks and request for Q coins. The QQ row's text goes into
 * the request; the e-mail row is only checked, first for presence and then, after trimming, for a
 * valid address.
 */
#include "rewards/QBiViewController.h"

#include "common/records/NSStringPredicate.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"

namespace {
// Row indexes in the order rows() lists them; fieldText reads by them.
enum { QQRow, EmailRow };
}

std::vector<ExchangeFormViewController::Row> QBiViewController::rows() const {
    return {{QStringLiteral("QQ号码:"), keys::QQ, true},
            {QStringLiteral("邮箱:"), keys::email, false, Bound::Email}};
}

std::optional<QString> QBiViewController::check() const {
    if (isBlank(fieldText(QQRow)))
        return QStringLiteral("请填写QQ号");
    // This test uses isEmpty, not isBlank, so a spaces-only address gets past it and then fails
    // the format check after trimming.
    if (fieldText(EmailRow).isEmpty())
        return QStringLiteral("请填写邮箱");
    if (!NSStringPredicate::isValidateEmail(RequestJiaMi::getTrimText(fieldText(EmailRow))))
        return QStringLiteral("邮箱格式错误，请输入正确的邮箱");
    return std::nullopt;
}

RequestParams QBiViewController::exchangeParams() const {
    return exchangeRequest(QString(), QString(), fieldText(QQRow), QString());
}

ExchangeFormViewController::Channel QBiViewController::channel() const {
    return Channel::OwnClient;
}

QString QBiViewController::changeMessage() const {
    return QStringLiteral("修改验证邮箱");
}
