#include "sandbox/ActivityDesk.h"
#include "sandbox/CodeService.h"
#include "sandbox/DemoAccounts.h"
#include "sandbox/DemoLists.h"
#include "sandbox/DemoMembers.h"
#include "sandbox/Discussion.h"
#include "sandbox/DiscussionGroups.h"
#include "sandbox/FollowUps.h"
#include "sandbox/ImageHost.h"
#include "sandbox/MemberState.h"
#include "sandbox/ObjectStore.h"
#include "sandbox/PushSender.h"
#include "sandbox/Rewards.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SocialPlatforms.h"
#include "sandbox/WebSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cstdio>
#include <optional>

// Plays the application server on 127.0.0.1 with demo data, for running the app by hand.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pollmint-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the pollmint server on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption data(
        QStringLiteral("data"), QStringLiteral("Folder of demo replies, one <action>.json each."),
        QStringLiteral("DIR"), QStringLiteral(POLLMINT_SANDBOX_DIR "/data"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("RSA private key (PEM)."),
                                 QStringLiteral("FILE"),
                                 QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"));
    const QCommandLineOption pushChannel(
        QStringLiteral("push-channel"),
        QStringLiteral("The app's local push channel, fed by POST /sandbox/push."),
        QStringLiteral("NAME"), QStringLiteral("pollmint-push"));
    // Without it the members' changes live in memory for this run only.
    const QCommandLineOption state(
        QStringLiteral("state"),
        QStringLiteral("File that keeps the demo members' nicknames, avatars and feedback "
                       "across runs (none: kept for this run only)."),
        QStringLiteral("FILE"));
    parser.addOptions({port, data, key, pushChannel, state});
    parser.process(app);

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        std::fprintf(stderr, "pollmint-sandbox: bad port %s\n", qPrintable(parser.value(port)));
        return 2;
    }

    sandbox::SandboxServer server(
        {parser.value(key), parser.value(data), static_cast<quint16>(portNumber)});
    // One line per request, naming the action only: the parameters may hold tokens and passwords.
    server.setObserver([](const sandbox::RecordedRequest& request, const sandbox::Reply& reply) {
        const QString what = request.action.isEmpty() ? request.path : request.action;
        std::printf("%s %s -> %d\n", request.method.constData(), qPrintable(what), reply.status);
        std::fflush(stdout);
    });
    // Plays the object store under /static/ and signs its requests through "getCSToken".
    const auto store = sandbox::ObjectStore::installOn(server);
    // The image host reads the store; the demo's pictures and video are in it from the start.
    sandbox::ImageHost::installOn(server, store);
    sandbox::ImageHost::preload(*store, parser.value(data) + QStringLiteral("/media"));
    // The prize pictures are served by the same host (the first route for /image/ answers).
    sandbox::ImageHost::preload(*store, parser.value(data) + QStringLiteral("/image"));
    // The discussion topics: their details, replies, votes and the members' posts, whose files
    // must be in the store.
    const auto discussion = sandbox::Discussion::installOn(
        server, parser.value(data) + QStringLiteral("/discussion"), store);
    // A follow-up question's thread: the reply followed up with its comments.
    sandbox::FollowUps::installOn(server, discussion);
    sandbox::PushSender::installOn(server, parser.value(pushChannel));
    // WeChat's user-info query and the platforms' picture of the demo account.
    sandbox::SocialPlatforms::installOn(server);
    // Each member's bound phone, e-mail and platform accounts with the code service, and the
    // password.
    const auto accounts = sandbox::DemoAccounts::installOn(server, parser.value(data));
    // The demo's SMS and mail: the code a binding screen asks for is shown here, as the
    // member's phone or mailbox would show it.
    accounts->setDelivery([](const QString& to, const QString& code) {
        std::printf("code %s sent to %s\n", qPrintable(code), qPrintable(to));
        std::fflush(stdout);
    });
    // The members' nickname and avatar changes (laid over "getBasic" and "myHome").
    const auto member =
        sandbox::MemberState::installOn(server, parser.value(data), parser.value(state));
    // A second demo member with an incomplete profile, the members sign-ups make, saved
    // profiles and further list pages; its "getBasic" adds the saved answers to the account
    // record, and the member's avatar and nickname changes over both.
    const auto members = sandbox::DemoMembers::installOn(
        server, parser.value(data),
        [accounts](const sandbox::RecordedRequest& request) { return accounts->answer(request); });
    // A member's own record, as "getBasic" answers it.
    const auto basicRecord = [members, member](const QString& token) {
        sandbox::RecordedRequest asked;
        asked.action = QStringLiteral("getBasic");
        asked.parameters.insert(QStringLiteral("token"), token);
        return member->laidOver(QJsonDocument::fromJson(members->getBasic(asked).body).object(),
                                token);
    };
    server.handle(
        QStringLiteral("getBasic"), [basicRecord](const sandbox::RecordedRequest& request) {
            return sandbox::Reply::json(basicRecord(request.parameter(QStringLiteral("token"))));
        });
    // A log-in that succeeded (the password's, a platform account's, a sign-up's, a reset's)
    // tells the member's own name, avatar and bindings as its record has them.
    const auto withOwnRecord = [basicRecord](const sandbox::Reply& answer) {
        QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
        if (reply.value(u"code").toInt() != 1)
            return answer;
        QJsonObject data = reply.value(QStringLiteral("data")).toObject();
        const QJsonObject own =
            basicRecord(data.value(QStringLiteral("token")).toString()).value(u"data").toObject();
        for (const char* key : {"member_id", "nickname", "avatar", "valid_mobile", "valid_email"})
            data.insert(QLatin1String(key), own.value(QLatin1String(key)));
        reply.insert(QStringLiteral("data"), data);
        auto told = sandbox::Reply::json(reply);
        told.contentType = answer.contentType;
        return told;
    };
    // A platform log-in is the first demo member's; with a token it binds the platform account.
    server.handle(QStringLiteral("snsCallback"),
                  [accounts, withOwnRecord](const sandbox::RecordedRequest& request) {
                      const auto answer = accounts->answer(request);
                      return request.parameter(QStringLiteral("token")).isEmpty()
                                 ? withOwnRecord(answer)
                                 : answer;
                  });
    // Sign-up and password reset: a fresh code per number, spent by "signup" or
    // "resetPassword"; other "sendCode" methods stay the members' (binding) road.
    // A sign-up makes a member of its own.
    const auto codes = sandbox::CodeService::installOn(
        server,
        [accounts](const sandbox::RecordedRequest& request) { return accounts->answer(request); });
    codes->setDelivery([](const QString& to, const QString& code) {
        std::printf("code %s sent to %s\n", qPrintable(code), qPrintable(to));
        std::fflush(stdout);
    });
    // Only the first demo member has the demo files' account: every other member (the second
    // demo member, each sign-up) starts with the number it logs in with as its phone, bound
    // (the second member's log-in reply says so, and a sign-up's number is confirmed by its SMS
    // code), and no e-mail address.
    accounts->setStartsWith(
        [members](const QString& token) -> std::optional<sandbox::DemoAccounts::Member> {
            const auto who = members->identity(token);
            if (who.first())
                return std::nullopt;
            sandbox::DemoAccounts::Member own;
            own.mobile = who.mobile;
            own.validMobile = QStringLiteral("Y");
            return own;
        });
    // A member logs in with its bound phone number or e-mail address and its password: the
    // demo members' is "demo1234" until it changes, a sign-up's the one it chose, a reset's the
    // new one.
    const auto tokens = [members] {
        QList<QString> all;
        for (const auto& who : members->members())
            all.append(who.token);
        return all;
    };
    server.handle(QStringLiteral("login"), [members, accounts, tokens, withOwnRecord](
                                               const sandbox::RecordedRequest& request) {
        const auto token =
            accounts->holderOf(tokens(), request.parameter(QStringLiteral("account")));
        if (!token ||
            !accounts->hasPassword(*token, request.parameter(QStringLiteral("password")))) {
            auto refusal =
                sandbox::Reply::json({{"code", 0}, {"txt", QStringLiteral("账号或密码错误")}});
            refusal.contentType = "text/html; charset=utf-8";
            return refusal;
        }
        return withOwnRecord(members->login(members->identity(*token)));
    });
    // A stored log-in's renewal is the token's own member's, with its own record.
    server.handle(QStringLiteral("tokenLogin"),
                  [members, withOwnRecord](const sandbox::RecordedRequest& request) {
                      return withOwnRecord(members->tokenLogin(
                          members->identity(request.parameter(QStringLiteral("token")))));
                  });
    codes->setSignUp([members, accounts](const QString& mobile, const QString& password) {
        const auto made = members->signUp(mobile);
        accounts->setPassword(made.token, password);
        return std::pair<QString, int>(made.token, made.memberId);
    });
    codes->setReset([members, accounts,
                     tokens](const QString& mobile,
                             const QString& password) -> std::optional<std::pair<QString, int>> {
        const auto token = accounts->holderOf(tokens(), mobile);
        if (!token)
            return std::nullopt;
        accounts->setPassword(*token, password);
        return std::pair<QString, int>(*token, members->identity(*token).memberId);
    });
    // Their log-ins tell the member's own bindings too.
    for (const auto& [action, method] :
         {std::pair{"signup", "signup"}, std::pair{"resetPassword", "forget"}})
        server.handle(QLatin1String(action),
                      [codes, withOwnRecord, method](const sandbox::RecordedRequest& request) {
                          return withOwnRecord(codes->answerSpend(request, QLatin1String(method)));
                      });
    // Plays the web site's pages under /web/ (the questionnaire page among them).
    sandbox::WebSite::installOn(server);
    // Prizes, exchanges and coin records with state, and the image host's pictures.
    const auto rewards = sandbox::Rewards::installOn(server, parser.value(data));
    // Only the first demo member has the demo files' coins, exchanges and information.
    rewards->setStartsEmpty(
        [members](const QString& token) { return !members->identity(token).first(); });
    // The activity centre's tasks by activity, put under review as they are submitted.
    // Only the first demo member has done, submitted or been judged on any of them.
    const auto desk = sandbox::ActivityDesk::installOn(
        server, QDir(parser.value(data)).filePath(QStringLiteral("activity/tasks.json")));
    if (desk)
        desk->setStartsEmpty(
            [members](const QString& token) { return !members->identity(token).first(); });
    // The paged demo lists and the avatars of the image host.
    sandbox::DemoLists::installOn(server, parser.value(data), store);
    // The member's groups with their counters and each group's topic and follow-up lists.
    // Only the first demo member belongs to groups.
    const auto groups = sandbox::DiscussionGroups::installOn(server, parser.value(data));
    groups->setStartsEmpty(
        [members](const QString& token) { return !members->identity(token).first(); });
    // "myHome" shows the member's own record: who it is, its nickname and avatar changes, its
    // bound phone and e-mail, the coins left after its exchanges and the counts of its own
    // groups' open topics and of its tasks turned down.
    server.handle(QStringLiteral("myHome"), [member, members, accounts, rewards, desk,
                                             groups](const sandbox::RecordedRequest& request) {
        const QString token = request.parameter(QStringLiteral("token"));
        QJsonObject reply =
            QJsonDocument::fromJson(member->withChanges(QStringLiteral("myHome"), {}).body)
                .object();
        QJsonObject summary = reply.value(QStringLiteral("data")).toObject();
        if (const auto who = members->identity(token); !who.first()) {
            summary.insert(QStringLiteral("member_id"), QString::number(who.memberId));
            summary.insert(QStringLiteral("uid"), QStringLiteral("u%1").arg(who.memberId));
            summary.insert(QStringLiteral("nickname"), who.nickname);
            summary.insert(QStringLiteral("avatar"), QString());
        }
        const auto account = accounts->member(token);
        summary.insert(QStringLiteral("mobile"), account.mobile);
        summary.insert(QStringLiteral("valid_mobile"), account.validMobile);
        summary.insert(QStringLiteral("login_id"), account.email);
        summary.insert(QStringLiteral("valid_email"), account.validEmail);
        const QString balance = QString::number(rewards->balance(token));
        summary.insert(QStringLiteral("survey_point"), balance);
        summary.insert(QStringLiteral("points"), balance);
        summary.insert(QStringLiteral("bbs_num"), QString::number(groups->openTopics(token)));
        if (desk)
            summary.insert(QStringLiteral("activity_num"),
                           QString::number(desk->turnedDown(token)));
        reply.insert(QStringLiteral("data"), summary);
        return sandbox::Reply::json(member->laidOver(reply, token));
    });
    // A post's author: the member of the token with its nickname as changed.
    discussion->setMemberLookup([member, members](const QString& token) {
        const auto who = members->identity(token);
        const QString nickname =
            member->changes(token).value(QStringLiteral("nickname")).toString();
        return sandbox::Discussion::Member{who.memberId,
                                           nickname.isEmpty() ? who.nickname : nickname,
                                           who.first() ? QStringLiteral("me.jpg") : QString()};
    });
    if (!server.start())
        return 1;
    std::printf("pollmint-sandbox listening on %s (demo data: %s)\n", qPrintable(server.rootUrl()),
                qPrintable(parser.value(data)));
    std::fflush(stdout);
    return app.exec();
}
