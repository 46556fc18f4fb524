#pragma once

#include <QString>

// The code of a social platform: the "sns" parameter of "snsCallback" and the value stored under
// "sns" and "SNSNummber". The screens hold it as a number while a log-in runs.
namespace SnsPlatformCode {

inline constexpr int WeiboNumber = 1;
inline constexpr int QQNumber = 2;
inline constexpr int WeChatNumber = 4;

inline const QString Weibo = QStringLiteral("1");
inline const QString QQ = QStringLiteral("2");
inline const QString WeChat = QStringLiteral("4");

// The social client's platform name of a code number: "sina", "qq", "wxsession"; empty for
// any other number.
inline QString platformName(int code) {
    switch (code) {
    case WeiboNumber:
        return QStringLiteral("sina");
    case QQNumber:
        return QStringLiteral("qq");
    case WeChatNumber:
        return QStringLiteral("wxsession");
    default:
        return {};
    }
}

} // namespace SnsPlatformCode
