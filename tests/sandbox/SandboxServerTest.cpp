/*
 * Tests the sandbox HTTP server. It opens sealed request envelopes and records every request with
 * its action, and it serves scripted replies, taking the once-only ones in order before the
 * lasting one. It answers 501 for actions with no script and 400 for bodies it cannot open or
 * parse, and it routes other paths by longest prefix. Raw-socket tests drive its HTTP handling
 * directly: split bodies after 100-continue, duplicate Content-Length, and the idle timeout. The
 * Sandbox fixture posts through SandboxFixture's server. The standalone tests build their own
 * SandboxServer from Options holding the private key file and, where needed, a data folder whose
 * JSON files answer actions and which DemoMembers extends with per-member state.
 */
#include "SealedPost.h"

#include "sandbox/DemoLists.h"
#include "sandbox/DemoMembers.h"
#include "sandbox/ImageHost.h"
#include "sandbox/WebSite.h"

#include "crypto/Crypto.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <gtest/gtest.h>

using sandbox::Reply;

namespace {

class Sandbox : public SandboxFixture {
protected:
    // An empty query leaves the URL with no query, which the recording test checks as an empty
    // string.
    QUrl doUrl(const QString& query = {}) {
        QUrl url(sandbox().rootUrl() + QStringLiteral("do.php"));
        url.setQuery(query);
        return url;
    }

    // The action is spliced into the JSON text unescaped, so only plain action names without
    // quotes or backslashes work here.
    sealed::Answer postAction(const QString& action) {
        return sealed::wait(sealed::post(manager, doUrl(),
                                         sealed::seal("{\"action\":\"" + action.toUtf8() + "\"}")));
    }

    QNetworkAccessManager manager;
};

} // namespace

// Both forms carry the same parameters. The recorded parameterText must be exactly the opened
// text, while parameter() must give the decoded value "a/b c" whether or not the slash was
// escaped.
TEST_F(Sandbox, OpensTheEnvelopeAndRecordsTheRequest) {
    struct Case {
        const char* form;
        QByteArray parameterText;
        QString action;
        QString query;
    };
    const std::vector<Case> cases = {
        {"compact", R"({"action":"tokenLogin","duid":"a\/b c","token":"t-1"})", "tokenLogin",
         "v=1.0"},
        {"indented without slash escapes",
         R"({  "action" : "getCSToken",  "duid" : "a/b c",  "token" : "t-1"})", "getCSToken", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Scripted before posting; an unscripted action would get 501.
        sandbox().script(c.action, Reply::json({{"code", 1}}));
        const QByteArray body = sealed::seal(c.parameterText);

        const auto answer = sealed::wait(sealed::post(manager, doUrl(c.query), body));
        // Waits until the server has recorded a request for this action and returns it, or a null
        // result when none arrives.
        const auto request = waitForRequest(c.action);

        ASSERT_TRUE(request);
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(request->opened) << request->openError.toStdString();
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->path, "/do.php");
        EXPECT_EQ(request->url.query(), c.query);
        EXPECT_EQ(request->header("content-type"),
                  "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(request->body, body);
        EXPECT_EQ(request->parameterText, c.parameterText);
        EXPECT_EQ(request->parameter("duid"), "a/b c");
        EXPECT_EQ(request->parameter("token"), "t-1");
    }
}

// A scripted 500 must be served as 500 with its body intact, and the content type exactly as
// given, not one filled in by the server.
TEST_F(Sandbox, ServesTheScriptedReplyAsScripted) {
    struct Case {
        int status;
        QByteArray contentType;
    };
    for (const auto& c : std::vector<Case>{{200, "text/html; charset=utf-8"},
                                           {200, "application/json"},
                                           {500, "text/html; charset=utf-8"}}) {
        SCOPED_TRACE(c.status);
        scriptJson("getMessage", {{"code", 1}, {"txt", "好"}}, c.status, c.contentType);

        const auto answer = postAction("getMessage");

        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, c.contentType);
        EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("txt").toString(), "好");
    }
}

// Two once-only replies are queued ahead of a lasting one. Four requests therefore get 1, 2, 3, 3,
// and the count includes all four.
TEST_F(Sandbox, QueuedOnceRepliesComeBeforeThePersistentOne) {
    sandbox().scriptOnce("sign", Reply::json({{"n", 1}}));
    sandbox().scriptOnce("sign", Reply::json({{"n", 2}}));
    sandbox().script("sign", Reply::json({{"n", 3}}));

    QList<int> served;
    for (int i = 0; i < 4; ++i)
        served << QJsonDocument::fromJson(postAction("sign").body).object().value("n").toInt();

    EXPECT_EQ(served, (QList<int>{1, 2, 3, 3}));
    EXPECT_EQ(sandbox().requestCount("sign"), 4);
}

// The slow reply is delayed by 300 in scriptJson's delay argument. Waiting until "slow" is
// recorded before sending "fast" ensures the slow request is already held when the fast one
// arrives, so "fast" finishing first shows one delayed reply does not block the other.
TEST_F(Sandbox, ADelayedReplyDoesNotHoldBackOtherRequests) {
    scriptJson("slow", {{"code", 1}}, 200, "text/html; charset=utf-8", 300);
    scriptJson("fast", {{"code", 1}});
    QStringList finishOrder;
    auto send = [&](const QString& action) {
        auto* reply = sealed::post(manager, doUrl(),
                                   sealed::seal("{\"action\":\"" + action.toUtf8() + "\"}"));
        QObject::connect(reply, &QNetworkReply::finished,
                         [&finishOrder, action] { finishOrder << action; });
        return reply;
    };

    auto* slow = send("slow");
    ASSERT_TRUE(waitForRequest("slow"));
    auto* fast = send("fast");
    const auto fastAnswer = sealed::wait(fast);
    const auto slowAnswer = sealed::wait(slow);

    EXPECT_EQ(fastAnswer.status, 200);
    EXPECT_EQ(slowAnswer.status, 200);
    EXPECT_EQ(finishOrder, (QStringList{"fast", "slow"}));
}

// An unscripted action is refused with 501 and its name in the body, yet it is still counted.
TEST_F(Sandbox, AnUnscriptedActionFailsClosedNamingIt) {
    const auto answer = postAction("getTaskList");

    EXPECT_EQ(answer.status, 501);
    EXPECT_TRUE(answer.body.contains("getTaskList"));
    EXPECT_EQ(sandbox().requestCount("getTaskList"), 1);
}

TEST_F(Sandbox, ABodyThatCannotBeOpenedIsRefusedAndRecorded) {
    // The two random keys make each case fail at a different stage of opening: the outer text is
    // not JSON, the data member is missing, the key is not RSA-sealed, the data is encrypted under
    // another key, or the inner text is not JSON.
    const QByteArray aesKey = crypto::randomAlphanumeric(32).toLatin1();
    const QByteArray otherKey = crypto::randomAlphanumeric(32).toLatin1();
    const QByteArray parameters = R"({"action":"tokenLogin"})";
    struct Case {
        const char* name;
        QByteArray body;
    };
    const std::vector<Case> cases = {
        {"not JSON", "key=abc&data=def"},
        {"no data member", crypto::swapBase64(R"({"key":"abc"})")},
        {"key not RSA-sealed",
         sealed::envelopeText(aesKey, *crypto::aes256CbcEncrypt(parameters, aesKey))},
        {"data under another key",
         sealed::envelopeText(sealed::rsaSeal(aesKey),
                              *crypto::aes256CbcEncrypt(parameters, otherKey))},
        {"parameter text not JSON", sealed::seal("action=tokenLogin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so exactly one record belongs to it.
        sandbox().clearRequests();

        const auto answer = sealed::wait(sealed::post(manager, doUrl(), c.body));

        EXPECT_EQ(answer.status, 400);
        const auto recorded = sandbox().requests();
        ASSERT_EQ(recorded.size(), 1);
        EXPECT_FALSE(recorded[0].opened);
        EXPECT_FALSE(recorded[0].openError.isEmpty());
        // The reply body must carry the same open error the record holds.
        EXPECT_TRUE(answer.body.contains(recorded[0].openError.toUtf8()));
    }
}

// A web view's own request for the site's icon is answered, with no icon, not refused.
TEST_F(Sandbox, TheWebSiteAnswersAWebViewsIconRequestWithNoContent) {
    // The favicon request gets 204 with an empty body once WebSite is installed.
    sandbox::WebSite::installOn(sandbox());

    const auto answer =
        sealed::wait(manager.get(QNetworkRequest(sandbox().rootUrl() + "favicon.ico")));

    EXPECT_EQ(answer.status, 204);
    EXPECT_TRUE(answer.body.isEmpty());
}

TEST_F(Sandbox, RoutesOtherPathsByLongestPrefixAndAnswers404Otherwise) {
    // The route for /static/img/ is longer and wins for paths under it; everything else under
    // /static/ falls to the shorter route. Text replies come back with a newline appended, as the
    // expected bodies show.
    sandbox().addRoute("GET", "/static/",
                       [](const sandbox::RecordedRequest&) { return Reply::text(200, "static"); });
    sandbox().addRoute("GET", "/static/img/", [](const sandbox::RecordedRequest& r) {
        return Reply::text(200, "image " + r.path);
    });
    struct Case {
        QString path;
        int status;
        QByteArray body;
    };
    for (const auto& c : std::vector<Case>{{"static/a.html", 200, "static\n"},
                                           {"static/img/b.png", 200, "image /static/img/b.png\n"},
                                           {"elsewhere", 404, ""}}) {
        SCOPED_TRACE(c.path.toStdString());

        const auto answer =
            sealed::wait(manager.get(QNetworkRequest(sandbox().rootUrl() + c.path)));

        EXPECT_EQ(answer.status, c.status);
        // The 404 case has an empty expected body, so only its status is checked.
        if (!c.body.isEmpty()) {
            EXPECT_EQ(answer.body, c.body);
        }
    }
}

TEST_F(Sandbox, DemoAvatarsComeFromTheirFilesAndEveryOtherAvatarFromTheImageHost) {
    // Objects marked public-read are served from the store, while private and absent ones are 404.
    // demo1 is not put into the store; it is served as PNG from the demo data through DemoLists.
    const auto store = sandbox::ObjectStore::installOn(sandbox());
    sandbox::ImageHost::installOn(sandbox(), store);
    sandbox::DemoLists::installOn(sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data"), store);
    store->putObject(QStringLiteral("korvane"), QStringLiteral("avatar/0123abcd.jpg"),
                     {"uploaded", "image/jpeg", "public-read"});
    store->putObject(QStringLiteral("korvane"), QStringLiteral("avatar/secret.jpg"),
                     {"hidden", "image/jpeg", "private"});
    struct Case {
        QString name;
        int status;
        QByteArray contentType;
    };
    for (const auto& c : std::vector<Case>{{"demo1@!w120", 200, "image/png"},
                                           {"0123abcd.jpg@!w120", 200, "image/jpeg"},
                                           {"secret.jpg@!w120", 404, {}},
                                           {"missing.jpg@!w120", 404, {}}}) {
        SCOPED_TRACE(c.name.toStdString());

        const auto answer = sealed::wait(manager.get(
            QNetworkRequest(sandbox().rootUrl() + QStringLiteral("image/avatar/") + c.name)));

        EXPECT_EQ(answer.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(answer.contentType, c.contentType);
        }
    }
}

TEST_F(Sandbox, ARequestArrivingInPiecesIsAnswered) {
    scriptJson("tokenLogin", {{"code", 1}});
    const QByteArray body = sealed::seal(R"({"action":"tokenLogin"})");
    QTcpSocket socket;
    // A raw socket gives control over how the head and body arrive, which QNetworkAccessManager
    // does not.
    socket.connectToHost(QHostAddress::LocalHost, sandbox().port());
    ASSERT_TRUE(
        support::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    // The server acknowledges the head before any body byte is sent, so it must join the pieces.
    socket.write("POST /do.php HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                 "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n");
    QByteArray received;
    auto readUntil = [&](const QByteArray& marker) {
        return support::waitUntil([&] {
            received += socket.readAll();
            return received.contains(marker);
        });
    };
    // The body is sent only after the interim 100 Continue, in two halves with a flush between, so
    // the server must put the pieces together before opening the envelope.
    ASSERT_TRUE(readUntil("100 Continue\r\n\r\n"));
    socket.write(body.left(body.size() / 2));
    socket.flush();
    socket.write(body.mid(body.size() / 2));

    // The reply closes the connection, so waiting for the socket to drop collects the whole reply.
    ASSERT_TRUE(support::waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(received.contains("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(received.contains("Connection: close\r\n"));
    EXPECT_TRUE(received.endsWith(R"({"code":1})"));
}

TEST_F(Sandbox, ADuplicateContentLengthIsRefused) {
    const QByteArray body = sealed::seal(R"({"action":"tokenLogin"})");
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sandbox().port());
    ASSERT_TRUE(
        support::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray length = QByteArray::number(body.size());
    // Head and body go in one write with Content-Length given twice. The reply must be 400 naming
    // the duplicate header. tokenLogin is not scripted, and an unscripted action is still counted,
    // so a count of 0 shows the request was never dispatched.
    socket.write("POST /do.php HTTP/1.1\r\nContent-Length: " + length +
                 "\r\nContent-Length: " + length + "\r\n\r\n" + body);

    QByteArray received;
    ASSERT_TRUE(support::waitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 400 Bad Request\r\n"));
    EXPECT_TRUE(received.contains("duplicate Content-Length"));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("tokenLogin")), 0);
}

TEST(SandboxConnections, AClientSilentBeforeItsRequestIsWholeIsDisconnected) {
    sandbox::SandboxServer::Options options{POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem", {}, 0};
    // A short idle timeout lets the test see the disconnect quickly.
    options.idleTimeoutMs = 50;
    sandbox::SandboxServer server(options);
    ASSERT_TRUE(server.start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(
        support::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    // The head promises 100 body bytes but only four follow. The server must drop the connection
    // and record nothing.
    socket.write("POST /do.php HTTP/1.1\r\nContent-Length: 100\r\n\r\npart");

    EXPECT_TRUE(
        support::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The record is bounded; the counts of each action are not, so a count that a test waits to grow
// grows however many requests came before.
TEST_F(Sandbox, TheRequestRecordKeepsOnlyTheLatestRequestsAndTheCountsKeepThemAll) {
    scriptJson("tokenLogin", {{"code", 1}});
    scriptJson("uploadDevice", {{"code", 1}});
    // With room for two records, three requests keep the last two, oldest first, while the counts
    // keep all three.
    sandbox().setRecordLimit(2);
    for (const QString& action : {QStringLiteral("tokenLogin"), QStringLiteral("uploadDevice"),
                                  QStringLiteral("tokenLogin")})
        ASSERT_EQ(postAction(action).status, 200);

    const auto kept = sandbox().requests();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].action, QStringLiteral("uploadDevice"));
    EXPECT_EQ(kept[1].action, QStringLiteral("tokenLogin"));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("tokenLogin")), 2);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("uploadDevice")), 1);

    // With the record full of one action, each further request still counts.
    sandbox().setRecordLimit(1);
    ASSERT_EQ(postAction(QStringLiteral("tokenLogin")).status, 200);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("tokenLogin")), 3);

    // Clearing the record resets the counts too.
    sandbox().clearRequests();
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("tokenLogin")), 0);
}

TEST(SandboxDemoData, ServesTheActionsFileAndFailsClosedWithoutOne) {
    // With a data folder, an action is answered from the file of the same name plus .json, byte
    // for byte and as text/html. An action with no file still gets 501.
    sandbox::SandboxServer server(
        {POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem", POLLMINT_SANDBOX_DIR "/data", 0});
    ASSERT_TRUE(server.start());
    QNetworkAccessManager manager;
    const QUrl url(server.rootUrl() + "do.php");
    QFile demo(POLLMINT_SANDBOX_DIR "/data/tokenLogin.json");
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));

    const auto login =
        sealed::wait(sealed::post(manager, url, sealed::seal(R"({"action":"tokenLogin"})")));
    const auto missing =
        sealed::wait(sealed::post(manager, url, sealed::seal(R"({"action":"noSuchAction"})")));

    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.contentType, "text/html; charset=utf-8");
    EXPECT_EQ(login.body, demo.readAll());
    EXPECT_EQ(QJsonDocument::fromJson(login.body)["data"]["token"].toString(), "demo-token");
    EXPECT_EQ(missing.status, 501);
}

TEST(SandboxDemoData, AnActionNameNeverReachesOutsideTheDataFolder) {
    const QDir root(support::testFolder());
    // The data folder is data/sub. A ../x action would reach data/x.json, and ../../x would reach
    // the x.json in the test folder's root. The absolute path and the backslash form aim at that
    // root file as well. None may be answered with 200 or leak the file's content.
    ASSERT_TRUE(root.mkpath("data/sub"));
    for (const char* name : {"x.json", "data/x.json"}) {
        QFile secret(root.filePath(name));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("{\"secret\":1}");
    }
    sandbox::SandboxServer server(
        {POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem", root.filePath("data/sub"), 0});
    ASSERT_TRUE(server.start());
    QNetworkAccessManager manager;
    const QUrl url(server.rootUrl() + "do.php");

    for (const QString& action : {QStringLiteral("../x"), QStringLiteral("../../x"),
                                  root.filePath("x"), QStringLiteral("..\\x")}) {
        SCOPED_TRACE(action.toStdString());
        const QByteArray parameters = QJsonDocument(QJsonObject{{"action", action}}).toJson();

        const auto answer = sealed::wait(sealed::post(manager, url, sealed::seal(parameters)));

        EXPECT_NE(answer.status, 200);
        EXPECT_FALSE(answer.body.contains("secret"));
    }
}

namespace {

// The demo server as pollmint-sandbox runs it: the data folder and the demo members' state.
struct DemoServer {
    // DemoMembers is installed before the server starts, so the first request already sees the
    // members' state.
    DemoServer() {
        sandbox::DemoMembers::installOn(server, POLLMINT_SANDBOX_DIR "/data");
        started = server.start();
    }
    // Gives the "data" member of the reply, which is undefined when the reply has none.
    QJsonValue data(const QByteArray& parameters) {
        const QUrl url(server.rootUrl() + "do.php");
        const auto answer = sealed::wait(sealed::post(manager, url, sealed::seal(parameters)));
        return QJsonDocument::fromJson(answer.body)["data"];
    }
    sandbox::SandboxServer server{
        {POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem", POLLMINT_SANDBOX_DIR "/data", 0}};
    QNetworkAccessManager manager;
    bool started = false;
};

} // namespace

TEST(SandboxDemoData, TheSecondMemberCompletesAProfileThatTheNextGetBasicReturns) {
    DemoServer demo;
    ASSERT_TRUE(demo.started);
    auto data = [&](const QByteArray& parameters) { return demo.data(parameters); };

    EXPECT_EQ(data(R"({"action":"login","account":"13900139000","password":"demo1234"})")["token"]
                  .toString(),
              "demo-token-new");
    EXPECT_EQ(data(R"({"action":"login","account":"13800138000","password":"demo1234"})")["token"]
                  .toString(),
              "demo-token");
    // The second member starts with an incomplete profile (isBasic code 0) and the first with a
    // complete one. After updateBasic, the second reads as complete and getBasic returns the saved
    // gender and marriage, while the first member keeps its own gender.
    EXPECT_EQ(data(R"({"action":"isBasic","token":"demo-token-new"})")["code"].toInt(), 0);
    EXPECT_EQ(data(R"({"action":"isBasic","token":"demo-token"})")["code"].toInt(), 1);
    EXPECT_EQ(data(R"({"action":"getBasic","token":"demo-token-new"})")["gender"].toString(), "");

    data(R"({"action":"updateBasic","token":"demo-token-new","gender":"M","marriage":"2"})");

    EXPECT_EQ(data(R"({"action":"isBasic","token":"demo-token-new"})")["code"].toInt(), 1);
    const auto saved = data(R"({"action":"getBasic","token":"demo-token-new"})");
    EXPECT_EQ(saved["gender"].toString(), "M");
    EXPECT_EQ(saved["marriage"].toString(), "2");
    EXPECT_EQ(data(R"({"action":"getBasic","token":"demo-token"})")["gender"].toString(), "F");
}

TEST(SandboxDemoData, LoadMoreBringsNewQuestionnairesThenNone) {
    DemoServer demo;
    ASSERT_TRUE(demo.started);
    // Asks for ten rows at the given offset and collects the project ids.
    auto ids = [&](int offset) {
        const QJsonValue list =
            demo.data(R"({"action":"myLiveSurveys","token":"t","rows":"10","offset":")" +
                      QByteArray::number(offset) + "\"}");
        QList<int> found;
        for (const auto& survey : list.toArray())
            found << survey.toObject()["project_id"].toInt();
        return found;
    };

    const QList<int> first = ids(0);
    // The second page must be as long as the first and share no id with it. An offset of ten times
    // ListPages starts one page past the last of ListPages pages and must be empty.
    const QList<int> second = ids(10);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(second.size(), first.size());
    for (int id : second)
        EXPECT_FALSE(first.contains(id)) << id;
    EXPECT_TRUE(ids(10 * sandbox::DemoMembers::ListPages).isEmpty());
}
