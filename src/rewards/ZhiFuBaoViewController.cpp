/*
 * Supplies the exchange form for Alipay cash. The name and the Alipay account are always required.
 * With ShowIDCard on, the identity-card row is shown, and its number must pass the format check
 * and match the stored birthday and gender. The number goes into every request, whether the row is
 * shown or not.
 */
#include "rewards/ZhiFuBaoViewController.h"

#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace {
enum { NameRow, AlipayRow, IdCardRow };

// Gives an empty string when the key holds no string.
QString stored(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}
} // namespace

QString ZhiFuBaoViewController::birthdayOf(const QString& idCard) {
    // Characters 7 to 14 hold the date: "110105199003071234" gives "1990-03-07".
    return QStringLiteral("%1-%2-%3").arg(idCard.mid(6, 4), idCard.mid(10, 2), idCard.mid(12, 2));
}

QString ZhiFuBaoViewController::genderOf(const QString& idCard) {
    // The second-to-last character decides: in "…1234" it is 3, which is odd, so "M". A number
    // shorter than two characters gives "F", and so does a non-digit there, whose digitValue of -1
    // is not 1 modulo 2.
    const int digit = idCard.size() >= 2 ? idCard.at(idCard.size() - 2).digitValue() : 0;
    return digit % 2 == 1 ? QStringLiteral("M") : QStringLiteral("F");
}

std::vector<ExchangeFormViewController::Row> ZhiFuBaoViewController::rows() const {
    return {{QStringLiteral("姓名:"), keys::name, true},
            {QStringLiteral("支付宝:"), keys::alipay, true},
            {QStringLiteral("身份证:"), keys::Host_idCard, true, Bound::None, !showIDCard_}};
}

std::optional<QString> ZhiFuBaoViewController::check() const {
    if (isBlank(fieldText(NameRow)))
        return QStringLiteral("请填写姓名");
    if (isBlank(fieldText(AlipayRow)))
        return QStringLiteral("请填写支付宝");
    // With the row hidden, the number is neither format-checked nor compared.
    if (!showIDCard_)
        return std::nullopt;
    const QString idCard = fieldText(IdCardRow);
    if (!MyMD5::checkIdentityCardNo(idCard))
        return QStringLiteral("请输入正确的身份证号码");
    const auto birthday =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::Host_birthday);
    // A missing stored birthday fails just as a different one does.
    if (!birthday || *birthday != birthdayOf(idCard))
        return QStringLiteral("输入的身份证生日与资料不一致");
    // A missing stored gender reads as empty, which equals neither "M" nor "F", so the check
    // fails.
    if (genderOf(idCard) != stored(keys::Host_gender))
        return QStringLiteral("输入的身份证性别与资料不一致");
    return std::nullopt;
}

RequestParams ZhiFuBaoViewController::exchangeParams() const {
    // The hidden row keeps the stored number, which travels for type 4 as well.
    return exchangeRequest(fieldText(NameRow), fieldText(AlipayRow), QString(), QString())
        .add(QStringLiteral("id_card"), fieldText(IdCardRow));
}

ExchangeFormViewController::Channel ZhiFuBaoViewController::channel() const {
    return Channel::TitledOverlay;
}
