/*
 * Holds the single pending SMS code with the number and method it was sent for, and lets signup
 * and resetPassword spend it once. answerSendCode stores a code under the mutex and delivers it
 * after unlocking. answerSpend checks and clears the code under the mutex, then calls the sign-up
 * or reset hook after unlocking. The hooks and the delivery are copied out while locked, so they
 * can be replaced at any time. They run without the lock held, so a hook may call lastCode without
 * blocking on the non-recursive mutex.
 */
#include "sandbox/CodeService.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace sandbox {

namespace {

// Every refusal is code 0 with the text and no data field.
Reply refuse(const QString& text) {
    return Reply::json({{"code", 0}, {"txt", text}});
}

} // namespace

std::shared_ptr<CodeService> CodeService::installOn(SandboxServer& server,
                                                    SandboxServer::Handler otherSendCode) {
    auto service = std::make_shared<CodeService>();
    service->otherSendCode_ = std::move(otherSendCode);
    server.handle(QStringLiteral("sendCode"),
                  [service](const RecordedRequest& r) { return service->answerSendCode(r); });
    server.handle(QStringLiteral("signup"), [service](const RecordedRequest& r) {
        return service->answerSpend(r, QStringLiteral("signup"));
    });
    server.handle(QStringLiteral("resetPassword"), [service](const RecordedRequest& r) {
        return service->answerSpend(r, QStringLiteral("forget"));
    });
    return service;
}

void CodeService::setDelivery(Delivery deliver) {
    QMutexLocker lock(&mutex_);
    deliver_ = std::move(deliver);
}

void CodeService::setSignUp(SignUp signUp) {
    QMutexLocker lock(&mutex_);
    signUp_ = std::move(signUp);
}

void CodeService::setReset(Reset reset) {
    QMutexLocker lock(&mutex_);
    reset_ = std::move(reset);
}

QString CodeService::lastCode(const QString& mobile) const {
    QMutexLocker lock(&mutex_);
    return mobile == lastMobile_ ? lastCode_ : QString();
}

Reply CodeService::answerSendCode(const RecordedRequest& request) {
    static const QRegularExpression number(QStringLiteral("^1[0-9]{10}$"));
    const QString mobile = request.parameter(QStringLiteral("mobile")).trimmed();
    const QString method = request.parameter(QStringLiteral("method"));
    // The method is checked before the number, so other methods reach otherSendCode_ even with a
    // malformed number.
    if (method != u"signup" && method != u"forget")
        return otherSendCode_ ? otherSendCode_(request) : refuse(QStringLiteral("参数错误"));
    if (!number.match(mobile).hasMatch())
        return refuse(QStringLiteral("手机号码格式错误"));
    // Only sign-up is refused for the registered number; a forget code for it is still sent.
    if (method == u"signup" && mobile == RegisteredNumber)
        return refuse(QStringLiteral("该手机号码已注册，请直接登录"));
    // bounded(1000000) gives 0 to 999999, and the arg pads it to six digits, e.g. 4217 becomes
    // 004217.
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6,
                                                  10, QLatin1Char('0'));
    Delivery deliver;
    {
        QMutexLocker lock(&mutex_);
        // There is one slot for all numbers: a new code for any number or method replaces the
        // pending one.
        lastMobile_ = mobile;
        lastCode_ = code;
        lastMethod_ = method;
        deliver = deliver_;
    }
    if (deliver)
        deliver(mobile, code);
    return Reply::json({{"code", 1},
                        {"txt", QStringLiteral("验证码已发送，请注意查收短信")},
                        {"data", QJsonObject{{"code", code}}}});
}

Reply CodeService::answerSpend(const RecordedRequest& request, const QString& method) {
    const QString mobile = request.parameter(QStringLiteral("mobile")).trimmed();
    const QString code = request.parameter(QStringLiteral("code"));
    const QString password = request.parameter(QStringLiteral("password"));
    // Checked before the code, so a too-short password leaves the code unspent for a retry.
    if (password.size() < 6)
        return refuse(QStringLiteral("密码长度应为6-12位"));
    SignUp signUp;
    Reset reset;
    {
        QMutexLocker lock(&mutex_);
        // All four must match; once a code is spent, the empty lastCode_ refuses every attempt,
        // even one that sends an empty code.
        if (lastCode_.isEmpty() || mobile != lastMobile_ || code != lastCode_ ||
            method != lastMethod_)
            return refuse(QStringLiteral("验证码错误或已失效"));
        lastCode_.clear(); // a code is spent once
        signUp = signUp_;
        reset = reset_;
    }
    const bool signup = method == u"signup";
    // The default log-in when no hook is set: a reset answers member 10001 and a sign-up 10002,
    // both with demo-token.
    std::pair<QString, int> member{QStringLiteral("demo-token"), signup ? 10002 : 10001};
    if (signup && signUp)
        member = signUp(mobile, password);
    if (!signup && reset) {
        const auto found = reset(mobile, password);
        // The code was cleared above, so a refused reset still uses it up.
        if (!found)
            return refuse(QStringLiteral("该手机号码未注册"));
        member = *found;
    }
    return Reply::json({{"code", 1},
                        {"txt", signup ? QStringLiteral("注册成功") : QStringLiteral("密码已重置")},
                        {"data", QJsonObject{{"token", member.first},
                                             {"member_id", QString::number(member.second)},
                                             {"valid_mobile", "Y"},
                                             {"valid_email", "N"}}}});
}

} // namespace sandbox
