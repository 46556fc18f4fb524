// A task's photo or video from the pick to its submission, driven against the sandbox without
// the activity centre: every way each step ends, what the store and the server receive, and the
// guard of the tapped media button across the chain.
#include "home/ActivityTaskUpload.h"
#include "net/Config.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/services/PhotoAlbum.h"
#include "sandbox/HttpServer.h"
#include "sandbox/ObjectStore.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

namespace {

using TaskStopped = ActivityTaskUpload::Stopped;

// Action names the sandbox matches requests on. "getCSToken" is the signing request, answered with
// the store's token. "doTask" is the submission that the test's own submit callback sends. A case
// scripts the first with code 0 to make the store refuse.
const QString kTaskSigning = QStringLiteral("getCSToken");
const QString kTaskSubmission = QStringLiteral("doTask");

// Each test drives one chain, or one chain per case, and reads the outcome only from the fields
// that the callbacks in start set.
class ActivityTaskUploadTest : public SandboxFixture {
protected:
    // The token and host id are in place before any chain starts. "10001" is the host id that
    // later object names begin with after their task path, as in activity/101/1001/10001_….
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-task"));
        ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("10001"), keys::HostId);
        // The store is installed into the sandbox, so the upload's requests land in it and tests
        // can read the stored bytes back by object name.
        store = sandbox::ObjectStore::installOn(sandbox());
        // By default the submission is accepted with code 1, so a chain that reaches "doTask" ends
        // through the settled callback.
        scriptJson(kTaskSubmission, {{"code", 1}, {"txt", ""}});
    }
    // The storage client is shared across tests. Its work is waited out (up to 60 s) and the
    // client reset before the sandbox fixture tears down, so no upload from this test is still
    // running against it.
    void TearDown() override {
        auto& client = svc::ObjectStorageClient::sharedClient();
        EXPECT_TRUE(support::waitUntil([&] { return client.waitForDone(0); }, 60000));
        client.reset();
        SandboxFixture::TearDown();
    }

    // Starts the chain for task 1001 of activity 101 under the media buttons' guard; the
    // submission sends "doTask" under the owner it is handed, as the activity centre does.
    void start(const kit::PickedMedia& picked, bool fromCamera = false) {
        // The owner pairs the fixture's QObject with the tap guard, so tap.busy() tells whether
        // the chain still holds the media buttons. Activity "101" and task "1001" become the path
        // in the object name.
        ActivityTaskUpload::start(PMHttpTool::Owner::noPresenter(&owner, tap), picked, fromCamera,
                                  QStringLiteral("101"), QStringLiteral("1001"),
                                  {.uploading = [this] { ++uploading; },
                                   .progress = [this](int percent) { percents.push_back(percent); },
                                   .stopped =
                                       [this](TaskStopped why) {
                                           // Records why the chain ended and samples the guard at
                                           // that very moment, so a test can check that the guard
                                           // was freed no later than this callback.
                                           stopped = why;
                                           busyWhenTold = tap.busy();
                                       },
                                   .submit =
                                       [this](const PMHttpTool::Owner& handed,
                                              const QString& taskId, const QString& objectName) {
                                           // The name is kept before the request goes out, so a
                                           // test can look the object up in the store whatever the
                                           // submission's answer.
                                           submitted = objectName;
                                           // The submission goes out under the owner the chain
                                           // hands over; the guard test expects the buttons to
                                           // stay busy while this request is held.
                                           PMHttpTool::send(
                                               handed, PMHttpTool::Road::Quiet,
                                               RequestParams::member(kTaskSubmission)
                                                   .add(QStringLiteral("taskId"), taskId)
                                                   .add(QStringLiteral("data"), objectName),
                                               {.settled = [this] {
                                                   answered = true;
                                                   busyWhenTold = tap.busy();
                                               }});
                                       }});
    }
    // The chain ends in one of two ways: a stop (any failure) or the submission's reply settling.
    // Either one ends the wait; false after 60 s lets the caller's ASSERT stop the test.
    bool waitForEnd() {
        return support::waitUntil([&] { return stopped.has_value() || answered; }, 60000);
    }

    // A solid-colour RGB32 picture of the given size, picked as an image with no file URL.
    static kit::PickedMedia photo(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(30, 160, 90));
        return {kit::MediaType::Image, ui::Image(image), {}};
    }
    // A picked movie is only a local file URL with no image. The file need not hold a real video,
    // as the "no video" case shows.
    static kit::PickedMedia movie(const QString& path) {
        return {kit::MediaType::Movie, {}, QUrl::fromLocalFile(path)};
    }
    // Lists the .mp4 files in the sandbox's documents folder, where a video is exported; every
    // case expects none left once its chain has ended.
    static QStringList exported() {
        return QDir(ns::Sandbox::documentsDirectory())
            .entryList({QStringLiteral("*.mp4")}, QDir::Files);
    }

    std::shared_ptr<sandbox::ObjectStore> store;
    QObject owner;
    TapGuard tap;
    int uploading = 0;
    std::vector<int> percents;
    // Empty until the stopped callback runs; it stays empty when the chain ends in a settled
    // submission.
    std::optional<TaskStopped> stopped;
    std::optional<QString> submitted;
    bool answered = false;
    // Starts true, so a case in which no callback ever runs cannot pass the checks that expect it
    // false.
    bool busyWhenTold = true;
};

TEST_F(ActivityTaskUploadTest, EachStepEndsInItsOutcomeAndTheGuardEndsWithTheChain) {
    // Three inputs: clips made with 1 and 31 as makeVideo's second argument (the 31 one must stop
    // as too long), and a .mov file that holds plain text.
    const QString folder = support::testFolder();
    ASSERT_TRUE(support::makeVideo(folder + QStringLiteral("/short.mov"), 1));
    ASSERT_TRUE(support::makeVideo(folder + QStringLiteral("/long.mov"), 31));
    QFile notVideo(folder + QStringLiteral("/note.mov"));
    ASSERT_TRUE(notVideo.open(QIODevice::WriteOnly));
    notVideo.write("no movie here");
    notVideo.close();
    struct Case {
        const char* what;
        kit::PickedMedia picked;
        bool signs;                         // the server gives the store's signature
        std::optional<TaskStopped> stopped; // none: stored and submitted
    };
    const Case cases[] = {
        {"a photo stored", photo(640, 480), true, std::nullopt},
        {"a photo the store refuses", photo(640, 480), false, TaskStopped::UploadFailed},
        {"a video stored", movie(folder + QStringLiteral("/short.mov")), true, std::nullopt},
        {"a video the store refuses", movie(folder + QStringLiteral("/short.mov")), false,
         TaskStopped::UploadFailed},
        {"a video too long", movie(folder + QStringLiteral("/long.mov")), true,
         TaskStopped::VideoTooLong},
        {"no video", movie(folder + QStringLiteral("/note.mov")), true,
         TaskStopped::VideoUnreadable},
    };
    // Cases share one fixture, so every script and every field the callbacks set is reset before
    // each start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing drops the previous case's refused signing but also SetUp's "doTask" reply,
        // which is why the submission is scripted again straight after.
        sandbox().clearScripts();
        scriptJson(kTaskSubmission, {{"code", 1}, {"txt", ""}});
        if (!c.signs)
            scriptJson(kTaskSigning, {{"code", 0}, {"txt", "签名失败"}});
        uploading = 0;
        stopped.reset();
        submitted.reset();
        answered = false;
        busyWhenTold = true;
        // The sandbox's count runs across cases, so it is read before start and compared as a
        // difference: a stored case adds 1, a stopped one adds 0.
        const int submissions = sandbox().requestCount(kTaskSubmission);

        start(c.picked);
        EXPECT_TRUE(tap.busy()) << "busy from the first step";
        // Told at the pick, before a video's length is read: the member sees the upload under
        // way from there on.
        EXPECT_EQ(uploading, 1);
        // An ASSERT, since every later check is meaningless for a chain that never ends.
        ASSERT_TRUE(waitForEnd());

        // The stored cases expect std::nullopt, so any stop there fails.
        EXPECT_EQ(stopped, c.stopped);
        EXPECT_EQ(uploading, 1);
        // False means the guard was already free when the stopped or settled callback ran.
        EXPECT_FALSE(busyWhenTold);
        EXPECT_FALSE(tap.busy());
        EXPECT_EQ(sandbox().requestCount(kTaskSubmission), submissions + (c.stopped ? 0 : 1));
        // Set only when the chain reached its submit step; the object must then already be in the
        // store under that name.
        if (submitted) {
            EXPECT_TRUE(store->object(QStringLiteral("korvane"), *submitted).has_value());
        }
        EXPECT_TRUE(exported().isEmpty()) << "no exported file stays";
        // The next case starts only once the shared client has no work left, so one case's uploads
        // cannot overlap another's.
        ASSERT_TRUE(support::waitUntil(
            [&] { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }));
    }
}

// A 3264×2448 camera shot is stored 1024 wide with its 4:3 shape kept: 2448 × 1024 / 3264 = 768.
// The name is activity/101/1001/10001_ followed by fourteen digits, an optional _n and .jpg.
TEST_F(ActivityTaskUploadTest, ACameraShotIsStoredWideKeptInTheAlbumAndSubmittedByItsName) {
    start(photo(3264, 2448), true);
    ASSERT_TRUE(waitForEnd());

    ASSERT_TRUE(submitted);
    // The recorded "doTask" must carry the chain's task id and the same name under which the
    // object was stored.
    const auto sent = waitForRequest(kTaskSubmission);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1001"));
    EXPECT_EQ(sent->parameter("data"), *submitted);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^activity/101/1001/10001_\\d{14}(_\\d+)?\\.jpg$"))
            .match(*submitted)
            .hasMatch())
        << submitted->toStdString();
    const auto object = store->object(QStringLiteral("korvane"), *submitted);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(QImage::fromData(object->data).size(), QSize(1024, 768));
    // The environment's album is the scripted one; its saved list holds what the chain put there,
    // here one picture at the stored width.
    const auto& album = static_cast<svc::ScriptedPhotoAlbum&>(svc::PhotoAlbum::shared());
    ASSERT_EQ(album.saved.size(), 1u);
    EXPECT_EQ(album.saved[0].toQImage().width(), 1024);
}

TEST_F(ActivityTaskUploadTest, AVideoIsExportedUploadedInPartsAndSubmittedByItsName) {
    const QString clip = support::testFolder() + QStringLiteral("/clip.mov");
    ASSERT_TRUE(support::makeVideo(clip, 3, {1280, 720}));
    // A 16 KiB part size makes the clip go up in parts, giving progress a series of values to
    // report.
    svc::ObjectStorageClient::sharedClient().setPartSize(16 * 1024);

    start(movie(clip));
    ASSERT_TRUE(waitForEnd());

    ASSERT_TRUE(submitted);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^activity/101/1001/10001_\\d{14}(_\\d+)?\\.mp4$"))
            .match(*submitted)
            .hasMatch())
        << submitted->toStdString();
    const auto object = store->object(QStringLiteral("korvane"), *submitted);
    ASSERT_TRUE(object);
    // The expected content type is the bare string "mp4", unlike the photo's "image/jpeg".
    EXPECT_EQ(object->contentType, QByteArray("mp4"));
    // Bytes 4 to 7 of an MP4 file hold the "ftyp" box type, so the stored object is the exported
    // MP4, not the .mov that was picked.
    EXPECT_EQ(object->data.mid(4, 4), QByteArray("ftyp"));
    ASSERT_FALSE(percents.empty());
    // Progress never goes back and ends at 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(waitForRequest(kTaskSubmission)->parameter("data"), *submitted);
}

// The guard is busy through the upload (its signature held) and through the submission it is
// handed on to ("doTask" held), and free once the submission has its outcome.
TEST_F(ActivityTaskUploadTest, TheGuardSpansTheUploadAndTheSubmission) {
    // Signing gets the store's real token, but the reply is held behind a gate until open(), so
    // the guard can be checked mid-upload.
    auto signing = std::make_shared<sandbox::ReplyGate>();
    sandbox().handle(kTaskSigning, [store = store, signing](const sandbox::RecordedRequest& r) {
        sandbox::Reply answer = store->answerToken(r);
        answer.gate = signing;
        return answer;
    });
    // The submission's accepted reply is held the same way.
    auto submitting = std::make_shared<sandbox::ReplyGate>();
    sandbox::Reply accepted = sandbox::Reply::json({{"code", 1}, {"txt", ""}});
    accepted.gate = submitting;
    sandbox().script(kTaskSubmission, accepted);

    start(photo(200, 100));
    ASSERT_TRUE(waitForRequest(kTaskSigning));
    EXPECT_TRUE(tap.busy()) << "while the upload is under way";
    signing->open();
    // Once signing opens, the upload finishes and the chain hands on to "doTask"; the wait for
    // that request is bounded by 30000.
    ASSERT_TRUE(waitForRequest(kTaskSubmission, 30000));
    EXPECT_TRUE(tap.busy()) << "while its submission is under way";
    // The gate still holds the reply, so the settled callback has not run.
    EXPECT_FALSE(answered);
    submitting->open();

    ASSERT_TRUE(waitForEnd());
    // Here busyWhenTold comes from the settled callback: the guard was free by the time the
    // submission's outcome arrived.
    EXPECT_FALSE(busyWhenTold);
    EXPECT_FALSE(tap.busy());
}

} // namespace
