#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace sandbox {

// Plays the server's side of each member's account: the bound phone number and e-mail address
// with their verification codes, the bound QQ, WeChat and Weibo accounts and the password.
// Members are known by their log-in token; a token seen for the first time starts from the
// record setStartsWith gives it, or else from the first demo member's (the data folder's
// getBasic.json, when there is one).
//
//   "sendCode" (method "changeMobile"), "sendEmailCode"   a fresh six-digit code for the value,
//        returned in "data"."code" as the real server does; other "sendCode" methods are answered
//        from the data folder's sendCode.json
//   "bindMobile", "bindEmail"    accept only the value and code sent last for that member
//   "getBasic"                   the record with the member's phone, address and their states
//   "mySNSList", "snsUnbind"     the bound platform accounts
//   "snsCallback"                with a token: binds the platform account to that member (a
//                                platform already bound gets code 2); without one (a log-in)
//                                it is answered from the data folder's snsCallback.json
//   "updatePassword"             checks "old_password" against the member's password (at
//                                first "demo1234") and keeps "password" as the new one
// Member actions without a token get code -1.
class DemoAccounts {
public:
    struct Member {
        QString mobile;
        QString email;
        QString validMobile = QStringLiteral("N");
        QString validEmail = QStringLiteral("N");
        QString password = QStringLiteral("demo1234");
        QJsonArray sns; // {"website","uid","token","user_name"} in binding order
        // The code request last answered for this member, per kind.
        QString codeMobile, codeMobileValue;
        QString codeEmail, codeEmailValue;
    };

    explicit DemoAccounts(QString dataDir);

    // Answers the actions above on the server; the server's handlers keep the state alive.
    static std::shared_ptr<DemoAccounts> installOn(SandboxServer& server,
                                                   const QString& dataDir = {});

    // Where a code "goes" (the member's phone or mailbox): `scripts/run` prints it on the
    // sandbox's terminal, so a person can type it. Runs on the server thread.
    using Delivery = std::function<void(const QString& to, const QString& code)>;
    void setDelivery(Delivery delivery);

    // The record a token seen for the first time starts from: none, the first demo member's.
    using StartsWith = std::function<std::optional<Member>(const QString& token)>;
    void setStartsWith(StartsWith startsWith);

    Member member(const QString& token) const;
    void setMember(const QString& token, const Member& member);

    // The member among `tokens` whose bound phone number or e-mail address is `account` (what a
    // member logs in with), in the order given; none when no member's is.
    std::optional<QString> holderOf(const QList<QString>& tokens, const QString& account) const;
    // Passwords are compared as the app sends them.
    bool hasPassword(const QString& token, const QString& password) const;
    void setPassword(const QString& token, const QString& password);

    Reply answer(const RecordedRequest& request);

private:
    Member& memberLocked(const QString& token);
    QJsonObject baseRecord() const;
    Reply fromDataFile(const QString& action) const;

    const QString dataDir_;
    mutable QMutex mutex_;
    QHash<QString, Member> members_;
    Delivery delivery_;
    StartsWith startsWith_;
};

} // namespace sandbox
