#pragma once

#include "sandbox/SandboxServer.h"

#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sandbox {

// Plays the server's SMS-code service and the two actions that spend a code:
//   "sendCode" (mobile, method "signup" or "forget"; other methods go on elsewhere) answers a fresh
//   six-digit code for the
//       number in "data"."code", as the real server does; a number that is not eleven digits is
//       refused, and "signup" for the registered demo number too.
//   "signup" and "resetPassword" (mobile, code, password) accept only the number and code that
//       "sendCode" sent last (for that method), once; "signup" answers the log-in of the member
//       the sign-up made (setSignUp; without it, the demo member's), "resetPassword" that of the
//       member whose password it set (setReset; without it, the demo member's).
// Scripted replies of a test still win over it.
class CodeService {
public:
    static inline const QString RegisteredNumber = QStringLiteral("13800138000");

    // `otherSendCode` answers "sendCode" with any other method (the binding screens' codes).
    static std::shared_ptr<CodeService> installOn(SandboxServer& server,
                                                  SandboxServer::Handler otherSendCode = {});

    // Plays the SMS itself: `deliver` gets each number and its code (the sandbox program prints
    // them on its console, where a person running the app reads the code).
    using Delivery = std::function<void(const QString& mobile, const QString& code)>;
    void setDelivery(Delivery deliver);

    // Makes the member of a sign-up with its password: its log-in token and member id for the
    // number.
    using SignUp =
        std::function<std::pair<QString, int>(const QString& mobile, const QString& password)>;
    void setSignUp(SignUp signUp);
    // Gives the member of the number its new password: its log-in token and member id, or none
    // when no member has that number (the reset is refused).
    using Reset = std::function<std::optional<std::pair<QString, int>>(const QString& mobile,
                                                                       const QString& password)>;
    void setReset(Reset reset);

    // The code sent last to the number, or the empty text.
    QString lastCode(const QString& mobile) const;

    Reply answerSendCode(const RecordedRequest& request);
    Reply answerSpend(const RecordedRequest& request, const QString& method);

private:
    mutable QMutex mutex_;
    QString lastMobile_;
    QString lastCode_;
    QString lastMethod_;
    Delivery deliver_;
    SignUp signUp_;
    Reset reset_;
    SandboxServer::Handler otherSendCode_;
};

} // namespace sandbox
