/*
 * Sets up the shared code-binding screen for e-mail addresses and supplies the address rule and
 * the code request. Its settings apply no length cap while typing, count down 60 ticks of half a
 * second each, and tag log-in-failure alerts 199 for the code request and 299 for the bind.
 */
#include "account/LockEmailViewController.h"

#include "net/UserDefaultsKeys.h"

#include <QRegularExpression>

LockEmailViewController::LockEmailViewController()
    : CodeBindingViewController({
          .codeAction = QStringLiteral("sendEmailCode"),
          .bindAction = QStringLiteral("bindEmail"),
          .valueParameter = QStringLiteral("email"),
          .storedKey = keys::email,
          .verifiedKey = keys::valid_email,
          .emptyMessage = QStringLiteral("请输入邮箱"),
          .badMessage = QStringLiteral("邮箱格式错误"),
          .valuePlaceholder = QStringLiteral("请输入邮箱"),
          .boundCaption = QStringLiteral("已绑定邮箱"),
          .isValid = &LockEmailViewController::isValidateEmail,
          .maxLength = 0,
          .countdownTicks = 60,
          .tickSeconds = 0.5,
          .codeLoginFailureTag = 199,
          .bindLoginFailureTag = 299,
          .leftViewWidth = 10,
      }) {}

bool LockEmailViewController::isValidateEmail(const QString& text) {
    // Compiled once and reused. anchoredPattern requires the whole text to match, so trailing text
    // after a valid address fails.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return rule.match(text).hasMatch();
}

RequestParams LockEmailViewController::codeRequest(const QString& value) const {
    // Built with RequestParams::member, where the phone screen uses RequestParams::device and also
    // adds a method and a token.
    return RequestParams::member(QStringLiteral("sendEmailCode"))
        .add(QStringLiteral("email"), value);
}
