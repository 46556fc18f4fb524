/*
 * Sets up the shared code-binding screen for mobile numbers. Input is cut to MaxLength (11) while
 * typing, numbers are checked with the shared mobile rule, and the countdown runs 100 ticks of one
 * second. The log-in-failure tags are the reverse of the e-mail screen's: 299 for the code request
 * and 199 for the bind.
 */
#include "account/LockPhoneNumViewController.h"

#include "common/records/NSStringPredicate.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"

LockPhoneNumViewController::LockPhoneNumViewController()
    : CodeBindingViewController({
          .codeAction = QStringLiteral("sendCode"),
          .bindAction = QStringLiteral("bindMobile"),
          .valueParameter = QStringLiteral("mobile"),
          .storedKey = keys::phoneNum,
          .verifiedKey = keys::valid_mobile,
          .emptyMessage = QStringLiteral("请输入手机号码"),
          .badMessage = QStringLiteral("手机号码格式错误"),
          .valuePlaceholder = QStringLiteral("请输入手机号码"),
          .boundCaption = QStringLiteral("已绑定手机"),
          .isValid = &NSStringPredicate::isValidateMobile,
          .maxLength = MaxLength,
          .countdownTicks = 100,
          .tickSeconds = 1.0,
          .codeLoginFailureTag = 299,
          .bindLoginFailureTag = 199,
          .leftViewWidth = 40,
      }) {}

RequestParams LockPhoneNumViewController::codeRequest(const QString& value) const {
    // Sends the method changeMobile with the stored token. When no token is stored, an empty
    // string is sent instead of leaving the parameter out.
    return RequestParams::device(QStringLiteral("sendCode"))
        .add(QStringLiteral("mobile"), value)
        .add(QStringLiteral("method"), QStringLiteral("changeMobile"))
        .add(QStringLiteral("token"), Config::token().value_or(QString()));
}
