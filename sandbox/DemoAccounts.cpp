/*
 * Keeps an account record per log-in token and answers the account actions from it. Log-in code
 * requests and social log-ins without a token are passed straight to the data folder's files.
 * Every registered action goes to one answer method, which takes the mutex once and works on a
 * reference from memberLocked, the only place a record is created. The public accessors use the
 * same lock and memberLocked, so even a read creates the record of a token not seen before. That
 * first record comes from the setStartsWith hook, or else from getBasic.json's data or a built-in
 * fallback.
 */
#include "sandbox/DemoAccounts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace sandbox {

namespace {

// Every action here is routed to answer, which tells them apart by name; anything reaching the end
// of answer is treated as updatePassword.
const QStringList kActions = {
    QStringLiteral("sendCode"),       QStringLiteral("sendEmailCode"),
    QStringLiteral("bindMobile"),     QStringLiteral("bindEmail"),
    QStringLiteral("getBasic"),       QStringLiteral("mySNSList"),
    QStringLiteral("snsCallback"),    QStringLiteral("snsUnbind"),
    QStringLiteral("updatePassword"),
};

Reply result(int code, const QString& txt, const QJsonValue& data = QJsonObject()) {
    return Reply::json({{"code", code}, {"txt", txt}, {"data", data}});
}

// The lower bound makes every code six digits without padding, from 100000 to 999999.
QString freshCode() {
    return QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
}

} // namespace

DemoAccounts::DemoAccounts(QString dataDir) : dataDir_(std::move(dataDir)) {}

std::shared_ptr<DemoAccounts> DemoAccounts::installOn(SandboxServer& server,
                                                      const QString& dataDir) {
    // Each handler lambda holds a shared_ptr, which keeps the accounts alive as long as the server
    // keeps the handlers.
    auto accounts = std::make_shared<DemoAccounts>(dataDir);
    for (const QString& action : kActions)
        server.handle(action, [accounts](const RecordedRequest& request) {
            return accounts->answer(request);
        });
    return accounts;
}

void DemoAccounts::setDelivery(Delivery delivery) {
    QMutexLocker lock(&mutex_);
    delivery_ = std::move(delivery);
}

void DemoAccounts::setStartsWith(StartsWith startsWith) {
    QMutexLocker lock(&mutex_);
    startsWith_ = std::move(startsWith);
}

DemoAccounts::Member DemoAccounts::member(const QString& token) const {
    QMutexLocker lock(&mutex_);
    // memberLocked may insert the record of a token seen for the first time, hence the const_cast;
    // the mutex is mutable for the same reason.
    return const_cast<DemoAccounts*>(this)->memberLocked(token);
}

void DemoAccounts::setMember(const QString& token, const Member& member) {
    QMutexLocker lock(&mutex_);
    // Replaces the whole record, including any pending codes and bound platform accounts.
    members_.insert(token, member);
}

std::optional<QString> DemoAccounts::holderOf(const QList<QString>& tokens,
                                              const QString& account) const {
    // A record that has just been created may have an empty phone or address, so an empty account
    // would otherwise match it.
    if (account.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&mutex_);
    auto* self = const_cast<DemoAccounts*>(this);
    // Tokens not seen before are created while searching, from the same starting record as on any
    // first sight.
    for (const QString& token : tokens) {
        const Member& m = self->memberLocked(token);
        if (m.mobile == account || m.email == account)
            return token;
    }
    return std::nullopt;
}

bool DemoAccounts::hasPassword(const QString& token, const QString& password) const {
    // member returns a copy taken under the lock; a token seen for the first time gets the
    // password of its starting record.
    return member(token).password == password;
}

void DemoAccounts::setPassword(const QString& token, const QString& password) {
    QMutexLocker lock(&mutex_);
    memberLocked(token).password = password;
}

QJsonObject DemoAccounts::baseRecord() const {
    if (!dataDir_.isEmpty()) {
        QFile file(QDir(dataDir_).filePath(QStringLiteral("getBasic.json")));
        if (file.open(QIODevice::ReadOnly))
            return QJsonDocument::fromJson(file.readAll()).object().value(u"data").toObject();
    }
    return {{"member_id", "10001"}, {"nickname", "演示用户"}, {"avatar", ""}};
}

DemoAccounts::Member& DemoAccounts::memberLocked(const QString& token) {
    auto found = members_.find(token);
    if (found == members_.end()) {
        // The hook's record is used as given, including its password and codes; when the hook
        // returns none, the base record is used instead.
        if (auto own = startsWith_ ? startsWith_(token) : std::nullopt)
            return *members_.insert(token, *own);
        const QJsonObject base = baseRecord();
        Member fresh;
        fresh.mobile = base.value(u"mobile").toString();
        fresh.email = base.value(u"login_id").toString();
        // A missing or non-text validity state defaults to N.
        fresh.validMobile = base.value(u"valid_mobile").toString(QStringLiteral("N"));
        fresh.validEmail = base.value(u"valid_email").toString(QStringLiteral("N"));
        found = members_.insert(token, fresh);
    }
    return *found;
}

Reply DemoAccounts::fromDataFile(const QString& action) const {
    if (!dataDir_.isEmpty()) {
        QFile file(QDir(dataDir_).filePath(action + QStringLiteral(".json")));
        if (file.open(QIODevice::ReadOnly)) {
            Reply reply;
            // The file's bytes are sent as they are, unparsed, with the Reply's default content
            // type.
            reply.body = file.readAll();
            return reply;
        }
    }
    // A missing data folder or file answers 501, naming the action.
    return Reply::text(501, QStringLiteral("no reply for action ") + action);
}

Reply DemoAccounts::answer(const RecordedRequest& request) {
    const QString action = request.action;
    const QString token = request.parameter(QStringLiteral("token"));
    // Only changeMobile codes are kept per member; any other method, with or without a token, is
    // answered from sendCode.json.
    const bool codeForLogin =
        action == u"sendCode" && request.parameter(QStringLiteral("method")) != u"changeMobile";
    if (codeForLogin || (action == u"snsCallback" && token.isEmpty()))
        return fromDataFile(action);
    if (token.isEmpty())
        return result(-1, QStringLiteral("登录已失效，请重新登录"));

    // The lock is held for the rest of the method, including while delivery_ runs, so the delivery
    // hook must not call back into this object.
    QMutexLocker lock(&mutex_);
    Member& m = memberLocked(token);
    if (action == u"sendCode" || action == u"sendEmailCode") {
        const bool mobile = action == u"sendCode";
        const QString value =
            request.parameter(mobile ? QStringLiteral("mobile") : QStringLiteral("email"));
        // The code and the value it went to are stored together, replacing any earlier code of
        // that kind, so a bind must name the same value.
        const QString code = freshCode();
        (mobile ? m.codeMobile : m.codeEmail) = code;
        (mobile ? m.codeMobileValue : m.codeEmailValue) = value;
        if (delivery_)
            delivery_(value, code);
        return result(1,
                      mobile ? QStringLiteral("验证码已发送到您的手机")
                             : QStringLiteral("验证码已发送到您的邮箱"),
                      QJsonObject{{"code", code}});
    }
    if (action == u"bindMobile" || action == u"bindEmail") {
        const bool mobile = action == u"bindMobile";
        const QString value =
            request.parameter(mobile ? QStringLiteral("mobile") : QStringLiteral("email"));
        QString& code = mobile ? m.codeMobile : m.codeEmail;
        const QString& sentTo = mobile ? m.codeMobileValue : m.codeEmailValue;
        // A wrong code or value leaves the code pending for another try; only a successful bind
        // clears it.
        if (code.isEmpty() || request.parameter(QStringLiteral("code")) != code || value != sentTo)
            return result(0, QStringLiteral("验证码错误"));
        code.clear();
        (mobile ? m.mobile : m.email) = value;
        (mobile ? m.validMobile : m.validEmail) = QStringLiteral("Y");
        return result(1, QStringLiteral("绑定成功"));
    }
    if (action == u"getBasic") {
        // Starts from the demo record on each call and overwrites only the four account fields
        // with this member's.
        QJsonObject data = baseRecord();
        data.insert(QStringLiteral("mobile"), m.mobile);
        data.insert(QStringLiteral("login_id"), m.email);
        data.insert(QStringLiteral("valid_mobile"), m.validMobile);
        data.insert(QStringLiteral("valid_email"), m.validEmail);
        return result(1, QString(), data);
    }
    if (action == u"mySNSList")
        return result(1, QString(), m.sns);
    if (action == u"snsCallback") {
        const QString website = request.parameter(QStringLiteral("sns"));
        // A platform counts as bound by website alone, whatever uid the request carries.
        for (const QJsonValue& bound : std::as_const(m.sns))
            if (bound.toObject().value(u"website").toString() == website)
                return result(2, QStringLiteral("该平台已绑定其他账号"));
        m.sns.append(QJsonObject{{"website", website},
                                 {"uid", request.parameter(QStringLiteral("uid"))},
                                 {"token", request.parameter(QStringLiteral("accessToken"))},
                                 {"user_name", request.parameter(QStringLiteral("nickname"))}});
        return result(1, QStringLiteral("绑定成功"));
    }
    if (action == u"snsUnbind") {
        const QString website = request.parameter(QStringLiteral("sns"));
        const QString uid = request.parameter(QStringLiteral("uid"));
        // Both website and uid must match, and only the first matching entry is removed.
        for (qsizetype i = 0; i < m.sns.size(); ++i) {
            const QJsonObject bound = m.sns.at(i).toObject();
            if (bound.value(u"website").toString() == website &&
                bound.value(u"uid").toString() == uid) {
                m.sns.removeAt(i);
                return result(1, QStringLiteral("解除绑定成功"));
            }
        }
        return result(0, QStringLiteral("未绑定该账号"));
    }
    // updatePassword
    if (request.parameter(QStringLiteral("old_password")) != m.password)
        return result(0, QStringLiteral("原密码错误"));
    // The new password is kept as sent, with no length check, and it is what hasPassword compares
    // against later.
    m.password = request.parameter(QStringLiteral("password"));
    return result(1, QStringLiteral("密码修改成功"));
}

} // namespace sandbox
