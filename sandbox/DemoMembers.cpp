/*
 * Answers the log-in, profile and survey list actions from the data folder's files, adjusted for
 * the member that a token or account names. Identities are the two fixed demo members plus those
 * made by signUp, kept in a hash by number and in a list in sign-up order. Saved profiles are kept
 * by token. Every read or write of this state goes through mutex_, and identity takes the lock
 * itself, so callers look up identities before locking. A token that names no known member is
 * treated as the first member.
 */
#include "sandbox/DemoMembers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace sandbox {

namespace {

// The answers "updateBasic" sends and "getBasic" returns.
const QStringList kProfileKeys = {
    QStringLiteral("gender"),        QStringLiteral("birthday"), QStringLiteral("marriage"),
    QStringLiteral("education"),     QStringLiteral("job"),      QStringLiteral("salary"),
    QStringLiteral("family_income"), QStringLiteral("house"),    QStringLiteral("car"),
    QStringLiteral("car_model"),     QStringLiteral("baby"),     QStringLiteral("baby_birthday"),
    QStringLiteral("province"),      QStringLiteral("city")};

// Lets the handlers name parameters with plain literals.
QString parameter(const RecordedRequest& request, const char* name) {
    return request.parameter(QLatin1String(name));
}

// A demo reply: the real server's content type.
Reply replyWith(const QJsonObject& body) {
    Reply reply = Reply::json(body);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

} // namespace

std::shared_ptr<DemoMembers> DemoMembers::installOn(SandboxServer& server, const QString& dataDir,
                                                    SandboxServer::Handler baseGetBasic) {
    // All the handlers share this one object through shared_ptr, so it lives as long as the server
    // keeps them.
    auto members = std::make_shared<DemoMembers>(dataDir, std::move(baseGetBasic));
    server.handle(QStringLiteral("login"),
                  [members](const RecordedRequest& r) { return members->login(r); });
    server.handle(QStringLiteral("isBasic"),
                  [members](const RecordedRequest& r) { return members->isBasic(r); });
    server.handle(QStringLiteral("getBasic"),
                  [members](const RecordedRequest& r) { return members->getBasic(r); });
    server.handle(QStringLiteral("updateBasic"),
                  [members](const RecordedRequest& r) { return members->updateBasic(r); });
    // The three survey lists share one handler, which picks its file by the request's action.
    for (const char* list : {"myLiveSurveys", "myLivePCSurveys", "myHistorySurveys"})
        server.handle(QLatin1String(list),
                      [members](const RecordedRequest& r) { return members->surveyList(r); });
    return members;
}

DemoMembers::DemoMembers(QString dataDir, SandboxServer::Handler baseGetBasic)
    : dataDir_(std::move(dataDir)), baseGetBasic_(std::move(baseGetBasic)) {}

QJsonObject DemoMembers::file(const QString& action) const {
    QFile file(dataDir_ + QLatin1Char('/') + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {{QStringLiteral("code"), 1}, {QStringLiteral("txt"), QString()}};
    return QJsonDocument::fromJson(file.readAll()).object();
}

DemoMembers::Identity DemoMembers::identity(const QString& token) const {
    if (token == NewMemberToken)
        return {NewMemberToken, 10002, NewMemberAccount, QStringLiteral("新会员")};
    QMutexLocker lock(&mutex_);
    // signedUp_ is keyed by number, so a token is found by scanning its values.
    for (const Identity& member : signedUp_)
        if (member.token == token)
            return member;
    // Any other token, including an empty or unknown one, falls back to the first member.
    return {FirstMemberToken, 10001, QStringLiteral("13800138000"), QStringLiteral("演示用户")};
}

DemoMembers::Identity DemoMembers::signUp(const QString& mobile) {
    QMutexLocker lock(&mutex_);
    // A number that has already signed up gets the same identity back, with no new id.
    if (const auto known = signedUp_.constFind(mobile); known != signedUp_.cend())
        return *known;
    const int id = nextMemberId_++;
    // The token embeds the id, and the nickname ends in the number's last four digits, e.g. id
    // 10003 for 13912345678 gives demo-token-10003 and a nickname ending in 5678.
    Identity member{QStringLiteral("demo-token-%1").arg(id), id, mobile,
                    QStringLiteral("会员%1").arg(mobile.right(4))};
    signedUp_.insert(mobile, member);
    signUpOrder_.append(member);
    return member;
}

QList<DemoMembers::Identity> DemoMembers::members() const {
    // Built before locking, because identity takes mutex_ itself and the mutex is not recursive.
    QList<Identity> all{identity(FirstMemberToken), identity(NewMemberToken)};
    QMutexLocker lock(&mutex_);
    return all + signUpOrder_;
}

Reply DemoMembers::login(const RecordedRequest& request) const {
    const QString account = parameter(request, "account");
    Identity member;
    {
        QMutexLocker lock(&mutex_);
        // An account that is not a signed-up number yields an Identity with an empty token.
        member = signedUp_.value(account);
    }
    // The new member's account wins over a sign-up with the same number.
    if (account == NewMemberAccount)
        member = identity(NewMemberToken);
    return login(member.token.isEmpty() ? identity(FirstMemberToken) : member);
}

Reply DemoMembers::login(const Identity& member) const {
    return renewal(QStringLiteral("login"), member);
}

Reply DemoMembers::tokenLogin(const Identity& member) const {
    return renewal(QStringLiteral("tokenLogin"), member);
}

Reply DemoMembers::renewal(const QString& action, const Identity& member) const {
    QJsonObject body = file(action);
    // Where first() holds, the file's data is sent unchanged; for other members only the token, id
    // and nickname are replaced.
    if (!member.first()) {
        QJsonObject data = body.value(u"data").toObject();
        data[QStringLiteral("token")] = member.token;
        data[QStringLiteral("member_id")] = QString::number(member.memberId);
        data[QStringLiteral("nickname")] = member.nickname;
        body[QStringLiteral("data")] = data;
    }
    return replyWith(body);
}

Reply DemoMembers::isBasic(const RecordedRequest& request) const {
    QJsonObject body = file(QStringLiteral("isBasic"));
    const QString token = parameter(request, "token");
    // Computed before the lock, since identity locks mutex_ itself.
    const bool first = identity(token).first();
    QMutexLocker lock(&mutex_);
    // A member other than the first counts as having a profile only once updateBasic has saved one
    // for its token.
    if (!first && !savedProfiles_.contains(token))
        body[QStringLiteral("data")] = QJsonObject{{QStringLiteral("code"), 0}};
    return replyWith(body);
}

Reply DemoMembers::getBasic(const RecordedRequest& request) const {
    // With a base handler, its reply body is parsed as JSON; a body that is not an object gives
    // empty data.
    QJsonObject body = baseGetBasic_ ? QJsonDocument::fromJson(baseGetBasic_(request).body).object()
                                     : file(QStringLiteral("getBasic"));
    QJsonObject data = body.value(u"data").toObject();
    if (const Identity member = identity(parameter(request, "token")); !member.first()) {
        data[QStringLiteral("member_id")] = QString::number(member.memberId);
        data[QStringLiteral("nickname")] = member.nickname;
        data[QStringLiteral("uid")] = QStringLiteral("u%1").arg(member.memberId);
        data[QStringLiteral("avatar")] = QString();
        if (!baseGetBasic_) {
            // The file is the first member's account: this member has only the number it logs
            // in with, and no e-mail address.
            data[QStringLiteral("mobile")] = member.mobile;
            data[QStringLiteral("valid_mobile")] = QStringLiteral("Y");
            data[QStringLiteral("login_id")] = QString();
            data[QStringLiteral("valid_email")] = QStringLiteral("N");
        }
        // Profile answers start blank for members other than the first, until saved answers are
        // laid over them below.
        for (const QString& key : kProfileKeys)
            data[key] = QString();
    }
    QMutexLocker lock(&mutex_);
    const QJsonObject saved = savedProfiles_.value(parameter(request, "token"));
    // The saved answers overlay every member's data, the first member's included.
    for (auto it = saved.begin(); it != saved.end(); ++it)
        data[it.key()] = it.value();
    body[QStringLiteral("data")] = data;
    return replyWith(body);
}

Reply DemoMembers::updateBasic(const RecordedRequest& request) {
    QJsonObject saved;
    for (const QString& key : kProfileKeys)
        if (request.parameters.contains(key))
            saved[key] = request.parameter(key);
    {
        QMutexLocker lock(&mutex_);
        savedProfiles_.insert(parameter(request, "token"), saved);
    }
    return replyWith(file(QStringLiteral("updateBasic")));
}

Reply DemoMembers::surveyList(const RecordedRequest& request) const {
    const QString action = request.action;
    QJsonObject body = file(action);
    const int offset = parameter(request, "offset").toInt();
    // A first request, or one with a missing offset, returns the file unchanged.
    if (offset <= 0)
        return replyWith(body);
    const QJsonArray first = body.value(u"data").toArray();
    const int rows = std::max(1, parameter(request, "rows").toInt());
    // rows is at least 1, which avoids dividing by zero; e.g. rows 10 and offset 20 give page 3,
    // whose project_ids are the file's plus 20000.
    const int page = offset / rows + 1;
    QJsonArray more;
    // Past ListPages the data is an empty array.
    if (page <= ListPages) {
        for (const QJsonValue& value : first) {
            QJsonObject survey = value.toObject();
            survey[QStringLiteral("project_id")] =
                survey.value(u"project_id").toInt() + 10000 * (page - 1);
            survey[QStringLiteral("project_name")] =
                survey.value(u"project_name").toString() + QStringLiteral("（第%1页）").arg(page);
            more.append(survey);
        }
    }
    body[QStringLiteral("data")] = more;
    return replyWith(body);
}

} // namespace sandbox
