/*
 * Tests the object storage client and the signature request against a sandbox store. SetUp
 * installs the store on the sandbox and sets the member token that signing requests carry. Tests
 * then sign on worker threads, upload data and files in parts, resume a failed upload and delete.
 * Each checks the recorded requests, the store's contents and what the static host serves back
 * unsigned. Outcome gathers the client's callbacks from worker threads under a mutex, and TearDown
 * waits for those workers before resetting the shared client.
 */
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/ObjectStorageSignature.h"
#include "net/PMHttpTool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/services/ObjectStorageClient.h"
#include "sandbox/ObjectStore.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QMutex>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using svc::ObjectStorageClient;

// What one storage operation reported. Its callbacks arrive on the client's worker threads and
// keep it alive, so a test that gives up waiting leaves nothing dangling. Read the fields once
// wait() has answered true.
struct Outcome : std::enable_shared_from_this<Outcome> {
    // Guards every field below. Callbacks write them on worker threads while the main thread
    // polls.
    mutable QMutex mutex;
    bool finished = false;
    // Records where the callback ran. The tests expect the client to answer off the main thread.
    bool calledOnMainThread = false;
    std::optional<ns::HttpError> error;
    // Each (sent, total) pair, in the order the callbacks reported them.
    QList<QPair<qint64, qint64>> progress;

    // The callbacks use shared_from_this, so an Outcome must already be owned by a shared_ptr.
    // Each test makes one with make_shared.
    ObjectStorageClient::Completion completion() {
        return [self = shared_from_this()] { self->end(std::nullopt); };
    }
    ObjectStorageClient::Failure failure() {
        return [self = shared_from_this()](const ns::HttpError& e) { self->end(e); };
    }
    ObjectStorageClient::Progress progressCallback() {
        return [self = shared_from_this()](qint64 sent, qint64 total) {
            QMutexLocker lock(&self->mutex);
            self->progress.append({sent, total});
        };
    }
    // Returns waitUntil's answer. After a false answer a late callback may still write the fields.
    bool wait() {
        return support::waitUntil([self = shared_from_this()] {
            QMutexLocker lock(&self->mutex);
            return self->finished;
        });
    }

private:
    // Success passes nullopt and failure passes the error. Either way finished is set last, under
    // the same lock as the rest.
    void end(std::optional<ns::HttpError> e) {
        QMutexLocker lock(&mutex);
        calledOnMainThread = ns::Dispatch::isMainThread();
        error = std::move(e);
        finished = true;
    }
};

const QString kBucket = ObjectStorageSignature::Bucket;

class ObjectStorageTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // The store is installed on the sandbox, so SandboxFixture::SetUp must come first.
        store = sandbox::ObjectStore::installOn(sandbox());
        Config::setToken(QStringLiteral("member-token"));
        ObjectStorageSignature::getAliOSS();
    }
    void TearDown() override {
        // Workers may wait for the main thread, so it keeps its loop running meanwhile.
        auto& client = ObjectStorageClient::sharedClient();
        // waitForDone(0) only polls, so waitUntil keeps running the main loop between polls, for
        // up to 60 s.
        EXPECT_TRUE(support::waitUntil([&] { return client.waitForDone(0); }, 60000));
        client.reset();
        SandboxFixture::TearDown();
    }

    // The newest recorded storage requests (not "do.php") with this method.
    QList<sandbox::RecordedRequest> storageRequests(const QByteArray& method) {
        QList<sandbox::RecordedRequest> found;
        // The "/static/" prefix leaves out the application server's signing requests.
        for (const auto& r : sandbox().requests())
            if (r.method == method && r.path.startsWith(u"/static/"))
                found.append(r);
        return found;
    }

    // The object as the static-content host serves it to anyone.
    ns::HttpResponse fetch(const QString& key) {
        ns::HttpRequest request;
        request.method = "GET";
        // Static host, bucket and key joined by "/", with no signature, as any outside reader
        // would ask for it.
        request.url = QUrl(Deployment::staticHost() + kBucket + u'/' + key);
        std::optional<ns::HttpResponse> response;
        QObject context; // drops a late answer once this call has returned
        ns::HttpClient::send(
            request, [&](const ns::HttpResponse& r) { response = r; }, &context);
        EXPECT_TRUE(support::waitUntil([&] { return response.has_value(); }));
        // A timed-out fetch gives a default response, which fails the status and body checks.
        return response.value_or(ns::HttpResponse{});
    }

    QString writeFile(const QByteArray& data) {
        // Every call writes the same path. WriteOnly truncates it, so the file holds only this
        // data.
        const QString path = support::testFolder() + QStringLiteral("/upload->bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    static QByteArray patterned(int size) {
        // Byte i is 'a' + (i*7)%26. For example i = 0 gives 'a', i = 1 gives 'h' and i = 4 gives
        // 'c' (28 % 26 = 2). The pattern repeats every 26 bytes, so a misplaced part changes the
        // stored data.
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char('a' + (i * 7) % 26);
        return data;
    }

    std::shared_ptr<sandbox::ObjectStore> store;
};

// Runs the signature request on a worker thread, as the storage client does.
std::optional<QString> signOnWorker(const QStringList& inputs) {
    // Held by shared_ptr, so the worker can still write after the wait has given up.
    struct Shared {
        QMutex mutex;
        bool done = false;
        std::optional<QString> answer;
    };
    auto shared = std::make_shared<Shared>();
    // Runs off the main thread, because upAliOss refuses to send from the main thread.
    ns::Dispatch::global([shared, inputs] {
        auto answer = ObjectStorageSignature::upAliOss(inputs.at(0), inputs.at(1), inputs.at(2),
                                                       inputs.at(3), inputs.at(4), inputs.at(5));
        QMutexLocker lock(&shared->mutex);
        shared->answer = std::move(answer);
        shared->done = true;
    });
    EXPECT_TRUE(support::waitUntil([&] {
        QMutexLocker lock(&shared->mutex);
        return shared->done;
    }));
    // Read under the lock again. A timed-out run returns nullopt.
    QMutexLocker lock(&shared->mutex);
    return shared->answer;
}

// In upAliOss argument order: method, Content-MD5, content type, date, storage headers and
// resource.
const QStringList kInputs = {QStringLiteral("PUT"),
                             QStringLiteral("XrY7u+Ae7tCTyyK7j1rNww=="),
                             QStringLiteral("image/jpeg"),
                             QStringLiteral("Thu, 03 Mar 2016 01:05:07 GMT"),
                             QStringLiteral("x-pm-object-acl:public-read\n"),
                             QStringLiteral("/korvane/avatar/0a1b.jpg")};

} // namespace

TEST_F(ObjectStorageTest, SignatureRequestSendsInputsUnchangedAndAnswersTheIssuedToken) {
    const auto token = signOnWorker(kInputs);

    const auto request = waitForRequest(QStringLiteral("getCSToken"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url.path(), u"/do.php");
    // The inputs travel in the sealed body, not in the URL.
    EXPECT_FALSE(request->url.hasQuery());
    const QStringList names = {QStringLiteral("method"),      QStringLiteral("md5"),
                               QStringLiteral("contentType"), QStringLiteral("date"),
                               QStringLiteral("ossHeaders"),  QStringLiteral("resource")};
    // names lines up index for index with kInputs.
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(request->parameter(names.at(i)), kInputs.at(i)) << names.at(i).toStdString();
    EXPECT_EQ(request->parameter(QStringLiteral("token")), u"member-token");
    EXPECT_FALSE(request->parameter(QStringLiteral("duid")).isEmpty());
    // The backslash-free text: the date's spaces and the resource's slashes as they are.
    EXPECT_TRUE(request->parameterText.contains("\"Thu, 03 Mar 2016 01:05:07 GMT\""));
    EXPECT_TRUE(request->parameterText.contains("\"/korvane/avatar/0a1b.jpg\""));
    // No "\/" anywhere, so the signing body's slashes are not escaped the way the envelope's
    // Base64 is.
    EXPECT_FALSE(request->parameterText.contains("\\/"));

    ASSERT_TRUE(token);
    // The token is the store's own for these exact inputs, so the client returns it unchanged.
    EXPECT_EQ(*token, store->tokenFor(kInputs[0], kInputs[1], kInputs[2], kInputs[3], kInputs[4],
                                      kInputs[5]));
}

TEST_F(ObjectStorageTest, SignatureRequestCarriesTheAppsOwnHeaders) {
    scriptJson(QStringLiteral("uploadDevice"), {{"code", 1}});
    // An ordinary app request, sent only so its headers can serve as the reference.
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient,
                     RequestParams().add(QStringLiteral("action"), QStringLiteral("uploadDevice")),
                     {});
    const auto ordinary = waitForRequest(QStringLiteral("uploadDevice"));
    ASSERT_TRUE(ordinary);
    signOnWorker(kInputs);
    const auto signing = waitForRequest(QStringLiteral("getCSToken"));
    ASSERT_TRUE(signing);

    // The signing request, made on a worker, must send the same headers as the app's own client.
    for (const char* name : {"Content-Type", "User-Agent", "Accept-Language"})
        EXPECT_EQ(signing->header(name), ordinary->header(name)) << name;
    EXPECT_FALSE(signing->header("User-Agent").isEmpty());
}

TEST_F(ObjectStorageTest, SignatureRequestReadsOnlyDataTokenOfTheReply) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        std::optional<QString> expected;
    };
    // Only data.token counts. A code of 0 still yields the token, and surrounding whitespace is
    // tolerated. A missing token, a non-object data, non-JSON or an empty 502 reply each give
    // nullopt.
    const std::vector<Case> cases = {
        {"token", R"({"code":1,"data":{"token":"PM abc"}})", 200, QStringLiteral("PM abc")},
        {"code not read", R"({"code":0,"txt":"x","data":{"token":"PM c0"}})", 200,
         QStringLiteral("PM c0")},
        {"white space around", "\r\n  {\"data\":{\"token\":\"PM ws\"}}  \n", 200,
         QStringLiteral("PM ws")},
        {"no token", R"({"code":1,"data":{}})", 200, std::nullopt},
        {"data not an object", R"({"code":1,"data":"PM x"})", 200, std::nullopt},
        {"not JSON", "<html>busy</html>", 200, std::nullopt},
        {"empty body", "", 502, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox::Reply reply;
        reply.body = c.body;
        reply.status = c.status;
        // scriptOnce gives each case its own single reply.
        sandbox().scriptOnce(QStringLiteral("getCSToken"), reply);
        EXPECT_EQ(signOnWorker(kInputs), c.expected);
    }
}

TEST_F(ObjectStorageTest, SignatureRequestIsNeverSentFromTheMainThread) {
    // Called on the main thread, it answers nullopt without sending anything.
    EXPECT_FALSE(ObjectStorageSignature::upAliOss(kInputs[0], kInputs[1], kInputs[2], kInputs[3],
                                                  kInputs[4], kInputs[5]));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("getCSToken")), 0);
}

TEST_F(ObjectStorageTest, UploadIsSignedWithTheIssuedTokenAndServedBack) {
    // A fixed UTC clock, so the date sent for signing is exactly "Thu, 03 Mar 2016 01:05:07 GMT".
    ns::Clock::setFixed(QDateTime(QDate(2016, 3, 3), QTime(1, 5, 7), Qt::UTC));
    const QByteArray jpeg = patterned(3000);
    auto outcome = std::make_shared<Outcome>();

    ObjectStorageClient::sharedClient().putData(jpeg, QStringLiteral("image/jpeg"), kBucket,
                                                QStringLiteral("avatar/0a1b.jpg"),
                                                outcome->completion(), outcome->failure());
    ASSERT_TRUE(outcome->wait());

    EXPECT_FALSE(outcome->error.has_value());
    EXPECT_FALSE(outcome->calledOnMainThread);
    const auto signing = sandbox().requestsFor(QStringLiteral("getCSToken"));
    // A one-part upload is signed exactly once.
    ASSERT_EQ(signing.size(), 1);
    EXPECT_EQ(signing[0].parameter(QStringLiteral("method")), u"PUT");
    EXPECT_EQ(signing[0].parameter(QStringLiteral("md5")), ObjectStorageClient::contentMD5(jpeg));
    EXPECT_EQ(signing[0].parameter(QStringLiteral("contentType")), u"image/jpeg");
    EXPECT_EQ(signing[0].parameter(QStringLiteral("date")), u"Thu, 03 Mar 2016 01:05:07 GMT");
    EXPECT_EQ(signing[0].parameter(QStringLiteral("ossHeaders")), u"x-pm-object-acl:public-read\n");
    EXPECT_EQ(signing[0].parameter(QStringLiteral("resource")), u"/korvane/avatar/0a1b.jpg");
    const auto puts = storageRequests("PUT");
    ASSERT_EQ(puts.size(), 1);
    // The PUT's Authorization must equal the store's token for the inputs that were signed, so the
    // client used the issued token as given.
    EXPECT_EQ(puts[0].header("Authorization"),
              store
                  ->tokenFor(signing[0].parameter(QStringLiteral("method")),
                             signing[0].parameter(QStringLiteral("md5")),
                             signing[0].parameter(QStringLiteral("contentType")),
                             signing[0].parameter(QStringLiteral("date")),
                             signing[0].parameter(QStringLiteral("ossHeaders")),
                             signing[0].parameter(QStringLiteral("resource")))
                  .toUtf8());

    // Read back unsigned from the static host, with the uploaded type and bytes.
    const ns::HttpResponse served = fetch(QStringLiteral("avatar/0a1b.jpg"));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.mimeType, "image/jpeg");
    EXPECT_EQ(served.body, jpeg);
}

TEST_F(ObjectStorageTest, UploadWithoutValidAuthorizationFailsAndStoresNothing) {
    struct Case {
        const char* name;
        QJsonObject reply;
        int errorCode;
        qsizetype putsSent;
    };
    // With no token, or a login no longer valid, the client fails with NoAuthorization before
    // sending any PUT. A token the store did not issue is sent once and refused. In every case the
    // store stays empty.
    const std::vector<Case> cases = {
        {"no token in the reply",
         {{"code", 1}, {"data", QJsonObject{}}},
         ObjectStorageClient::NoAuthorization,
         0},
        {"log-in no longer valid",
         {{"code", -1}, {"txt", "请重新登录"}},
         ObjectStorageClient::NoAuthorization,
         0},
        {"a token the store did not issue",
         {{"code", 1}, {"data", QJsonObject{{"token", "PM forged"}}}},
         ObjectStorageClient::Refused,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the PUT count belongs to this case only.
        sandbox().clearRequests();
        scriptJson(QStringLiteral("getCSToken"), c.reply);
        auto outcome = std::make_shared<Outcome>();

        ObjectStorageClient::sharedClient().putData("jpeg", QStringLiteral("image/jpeg"), kBucket,
                                                    QStringLiteral("avatar/x.jpg"),
                                                    outcome->completion(), outcome->failure());
        ASSERT_TRUE(outcome->wait());

        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->code, c.errorCode);
        EXPECT_FALSE(outcome->calledOnMainThread);
        EXPECT_EQ(storageRequests("PUT").size(), c.putsSent);
        EXPECT_TRUE(store->objectNames().isEmpty());
    }
}

TEST_F(ObjectStorageTest, FileUploadReportsMonotonicProgressEndingAtTheTotal) {
    // 10345 bytes in parts of 1000 make 10 full parts plus one of 345, so 11 progress reports, the
    // last at 10345.
    const QByteArray video = patterned(10 * 1000 + 345);
    const QString path = writeFile(video);
    ObjectStorageClient::sharedClient().setPartSize(1000);
    auto outcome = std::make_shared<Outcome>();

    ObjectStorageClient::sharedClient().putFile(
        path, QStringLiteral("video/mp4"), kBucket, QStringLiteral("activity/7/9/123_1.mp4"),
        outcome->progressCallback(), outcome->completion(), outcome->failure());
    ASSERT_TRUE(outcome->wait());

    EXPECT_FALSE(outcome->error.has_value());
    ASSERT_EQ(outcome->progress.size(), 11);
    for (qsizetype i = 0; i < outcome->progress.size(); ++i) {
        EXPECT_EQ(outcome->progress[i].second, video.size());
        if (i > 0) {
            // Strictly rising, so no part is reported twice.
            EXPECT_GT(outcome->progress[i].first, outcome->progress[i - 1].first);
        }
    }
    EXPECT_EQ(outcome->progress.constLast().first, video.size());
    const auto stored = store->object(kBucket, QStringLiteral("activity/7/9/123_1.mp4"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, video);
    EXPECT_EQ(stored->contentType, "video/mp4");
    EXPECT_EQ(fetch(QStringLiteral("activity/7/9/123_1.mp4")).body, video);
}

TEST_F(ObjectStorageTest, FailedFileUploadResumesAfterTheLastConfirmedPart) {
    // 5000 bytes in parts of 1000 is five parts.
    const QByteArray video = patterned(5 * 1000);
    const QString path = writeFile(video);
    auto& client = ObjectStorageClient::sharedClient();
    client.setPartSize(1000);
    // The signing of part 3 fails once, as when the application server cannot be reached.
    auto refused = std::make_shared<std::atomic<bool>>(false);
    client.setSignatureProvider([refused](const QString& method, const QString& md5,
                                          const QString& type, const QString& date,
                                          const QString& headers, const QString& resource) {
        if (resource.contains(u"partNumber=3&") && !refused->exchange(true))
            return std::optional<QString>();
        return ObjectStorageSignature::upAliOss(method, md5, type, date, headers, resource);
    });
    const QString key = QStringLiteral("bbs/4/5/123_2.mp4");

    auto first = std::make_shared<Outcome>();
    client.putFile(path, QStringLiteral("video/mp4"), kBucket, key, first->progressCallback(),
                   first->completion(), first->failure());
    // The first attempt stops at part 3 with NoAuthorization. The object is not stored, because
    // the upload was never completed.
    ASSERT_TRUE(first->wait());
    ASSERT_TRUE(first->error.has_value());
    EXPECT_EQ(first->error->code, ObjectStorageClient::NoAuthorization);
    EXPECT_FALSE(store->object(kBucket, key));

    auto second = std::make_shared<Outcome>();
    client.putFile(path, QStringLiteral("video/mp4"), kBucket, key, second->progressCallback(),
                   second->completion(), second->failure());
    ASSERT_TRUE(second->wait());

    EXPECT_FALSE(second->error.has_value());
    // The second attempt reports from 3000 on, so parts 1 and 2 were not sent again.
    EXPECT_EQ(first->progress, (QList<QPair<qint64, qint64>>{{1000, 5000}, {2000, 5000}}));
    EXPECT_EQ(second->progress,
              (QList<QPair<qint64, qint64>>{{3000, 5000}, {4000, 5000}, {5000, 5000}}));
    QStringList partsSent;
    for (const auto& r : storageRequests("PUT"))
        partsSent << QUrlQuery(r.url).queryItemValue(QStringLiteral("partNumber"));
    // Part 3 appears once, because its PUT was never sent when its signing failed.
    EXPECT_EQ(partsSent, (QStringList{"1", "2", "3", "4", "5"}));
    // Only one start between the two attempts shows the second one continued the same upload.
    EXPECT_EQ(storageRequests("POST").size(), 2); // one start, one completion
    ASSERT_TRUE(store->object(kBucket, key));
    EXPECT_EQ(store->object(kBucket, key)->data, video);
}

TEST_F(ObjectStorageTest, DeleteRemovesTheObjectWithASignedRequest) {
    const QString key = QStringLiteral("avatar/gone.jpg");
    auto upload = std::make_shared<Outcome>();
    ObjectStorageClient::sharedClient().putData("jpeg", QStringLiteral("image/jpeg"), kBucket, key,
                                                upload->completion(), upload->failure());
    ASSERT_TRUE(upload->wait());
    ASSERT_TRUE(store->object(kBucket, key));

    auto removal = std::make_shared<Outcome>();
    ObjectStorageClient::sharedClient().deleteObject(kBucket, key, removal->completion(),
                                                     removal->failure());
    ASSERT_TRUE(removal->wait());

    EXPECT_FALSE(removal->error.has_value());
    EXPECT_FALSE(store->object(kBucket, key));
    const auto deletes = storageRequests("DELETE");
    ASSERT_EQ(deletes.size(), 1);
    // The newest signing request is the delete's.
    const auto signing = sandbox().requestsFor(QStringLiteral("getCSToken")).constLast();
    EXPECT_EQ(signing.parameter(QStringLiteral("method")), u"DELETE");
    EXPECT_EQ(signing.parameter(QStringLiteral("resource")), u"/korvane/avatar/gone.jpg");
    // Once deleted, the static host no longer serves the object.
    EXPECT_EQ(fetch(key).status, 404);
}
