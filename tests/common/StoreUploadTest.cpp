// The upload road against the sandbox's object store, which signs through "getCSToken": its own
// set-up of the storage client, its owner's tap guard through the upload and after it, and the
// reading of a video before it.
#include "common/screens/StoreUpload.h"
#include "common/screens/BaseViewController.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/ObjectStorageSignature.h"
#include "platform/services/ObjectStorageClient.h"
#include "sandbox/HttpServer.h"
#include "sandbox/ObjectStore.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A plain BaseViewController subclass used as the owner of an upload.
class RoadOwnerScreen : public BaseViewController {};

// The signing request's name, used both to script its reply and to count how often it was asked.
const QString kStoreSigning = QStringLiteral("getCSToken");

class StoreUploadTest : public SandboxFixture {
protected:
    // The object store answers the signing request. The member token set here is checked later as
    // the request's "token" parameter.
    void SetUp() override {
        SandboxFixture::SetUp();
        store = sandbox::ObjectStore::installOn(sandbox());
        Config::setToken(QStringLiteral("member-token"));
    }
    // The storage client is shared across tests. The fixture waits up to 60 seconds for its work
    // to end and then resets it, so no set-up or queued upload carries into the next test.
    void TearDown() override {
        auto& client = svc::ObjectStorageClient::sharedClient();
        EXPECT_TRUE(support::waitUntil([&] { return client.waitForDone(0); }, 60000));
        client.reset();
        SandboxFixture::TearDown();
    }

    // The store's signature waits on `gate`, so the upload stays under way until it opens.
    void signBehind(const std::shared_ptr<sandbox::ReplyGate>& gate) {
        // The store works out the real signature reply, and the gate attached to it holds that
        // reply back until the test opens it.
        sandbox().handle(kStoreSigning, [store = store, gate](const sandbox::RecordedRequest& r) {
            sandbox::Reply answer = store->answerToken(r);
            answer.gate = gate;
            return answer;
        });
    }

    std::shared_ptr<sandbox::ObjectStore> store;
};

TEST_F(StoreUploadTest, TheRoadSignsItsUploadsThroughTheServerWithoutHoldingItsOwner) {
    auto& client = svc::ObjectStorageClient::sharedClient();
    auto first = std::make_shared<RoadOwnerScreen>();
    // A weak pointer lets the test see whether the upload keeps the screen alive.
    const std::weak_ptr<RoadOwnerScreen> firstHeld = first;
    bool firstTold = false;

    // The screen goes in as a raw pointer, and it is released at once, before any reply.
    StoreUpload::uploadPhoto(first.get(), "first", QStringLiteral("avatar/first.txt"),
                             [&](bool, const ns::HttpError&) { firstTold = true; });
    first.reset();

    EXPECT_TRUE(firstHeld.expired()) << "a closed screen is not kept for its uploads";
    // The upload call itself sets up the shared client: the bucket host comes from
    // Deployment::staticHost and the ACL is public read.
    EXPECT_EQ(client.defaultBucketHostName(), Deployment::staticHost());
    EXPECT_EQ(client.defaultBucketAcl(), svc::ObjectStorageClient::AclPublicRead);
    const auto signing = waitForRequest(kStoreSigning);
    ASSERT_TRUE(signing);
    // The signed resource is the object's key under the bucket path, and the member's token goes
    // along with it.
    EXPECT_EQ(signing->parameter(QStringLiteral("resource")), u"/korvane/avatar/first.txt");
    EXPECT_EQ(signing->parameter(QStringLiteral("token")), u"member-token");
    // The object is stored although its owner is gone; only the telling of the outcome is dropped,
    // as checked at the end.
    ASSERT_TRUE(support::waitUntil([&] {
        return store->object(ObjectStorageSignature::Bucket, QStringLiteral("avatar/first.txt"))
            .has_value();
    }));
    EXPECT_EQ(
        store->object(ObjectStorageSignature::Bucket, QStringLiteral("avatar/first.txt"))->data,
        "first");

    auto second = std::make_shared<RoadOwnerScreen>();
    std::optional<bool> secondStored;
    // A second upload with a live owner reports true after a second signing, and the store refused
    // none.
    StoreUpload::uploadPhoto(second.get(), "second", QStringLiteral("avatar/second.txt"),
                             [&](bool stored, const ns::HttpError&) { secondStored = stored; });
    ASSERT_TRUE(support::waitUntil([&] { return secondStored.has_value(); }));
    EXPECT_TRUE(*secondStored);
    EXPECT_EQ(sandbox().requestCount(kStoreSigning), 2);
    EXPECT_EQ(store->refusedCount(), 0);
    EXPECT_TRUE(store->object(ObjectStorageSignature::Bucket, QStringLiteral("avatar/second.txt")));
    EXPECT_FALSE(firstTold) << "a gone owner is told nothing";
}

// Each way an upload ends, photo and video alike: the guard is busy while the store works, ended
// before the outcome is told (the block may hand it on), and the outcome says whether it stored.
TEST_F(StoreUploadTest, TheGuardSpansTheUploadAndEndsBeforeItsOutcome) {
    // The video file is rewritten in every case, because a video case removes it.
    const QString video = support::testFolder() + QStringLiteral("/part.mp4");
    struct Case {
        const char* what;
        bool asVideo;
        bool signs; // the server gives the signature
    };
    const Case cases[] = {
        {"a stored photo", false, true},
        {"a photo without a signature", false, false},
        {"a stored video", true, true},
        {"a video without a signature", true, false},
    };
    // A running index gives each case its own object key.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier scripts are cleared, so the previous case's signing handler cannot answer this
        // one.
        sandbox().clearScripts();
        auto gate = std::make_shared<sandbox::ReplyGate>();
        if (c.signs) {
            signBehind(gate);
        } else {
            // The unsigned case answers with a refusal that is gated too, so both kinds reach the
            // outcome at the same point.
            sandbox::Reply refused = sandbox::Reply::json({{"code", 0}, {"txt", "签名失败"}});
            refused.gate = gate;
            sandbox().script(kStoreSigning, refused);
        }
        QFile file(video);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(3000, 'v'));
        file.close();
        // A bare QObject owner with the test's own TapGuard, so the test can read busy() directly.
        QObject owner;
        TapGuard tap;
        std::optional<bool> stored;
        // It starts true, so an outcome block that never ran cannot pass the check that the guard
        // had ended.
        bool busyWhenTold = true;
        const auto told = [&](bool ok, const ns::HttpError&) {
            stored = ok;
            busyWhenTold = tap.busy();
        };
        const QString name = QStringLiteral("bbs/1/2/case%1").arg(++index);
        // The count before the call lets the wait below notice this case's own signing request.
        const int signings = sandbox().requestCount(kStoreSigning);

        // The road takes the guard itself: busy from the call on, as after a step that ended it.
        if (c.asVideo)
            StoreUpload::uploadVideo(PMHttpTool::Owner::noPresenter(&owner, tap), video, name, {},
                                     told, true);
        else
            StoreUpload::uploadPhoto(PMHttpTool::Owner::noPresenter(&owner, tap), "jpeg", name,
                                     told);
        EXPECT_TRUE(tap.busy()) << "busy from the call";
        ASSERT_TRUE(
            support::waitUntil([&] { return sandbox().requestCount(kStoreSigning) > signings; }));
        // The signing request has arrived but is held, so the guard is still busy and no outcome
        // is in yet.
        EXPECT_TRUE(tap.busy()) << "busy while the store works";
        EXPECT_FALSE(stored.has_value());
        // Opening the gate releases the held signature, or the refusal.
        gate->open();

        ASSERT_TRUE(support::waitUntil([&] { return stored.has_value(); }, 30000));
        EXPECT_EQ(*stored, c.signs);
        EXPECT_FALSE(busyWhenTold) << "ended before the outcome's block";
        EXPECT_FALSE(tap.busy());
        EXPECT_EQ(store->object(ObjectStorageSignature::Bucket, name).has_value(), c.signs);
        if (c.asVideo) {
            // In both video cases, stored or not, the file is gone by the time the outcome is in.
            EXPECT_FALSE(QFile::exists(video)) << "the file goes once uploaded";
        }
        // The client must be idle before the next case writes the same video file again.
        ASSERT_TRUE(support::waitUntil(
            [&] { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }));
    }
}

// A screen held as the owner stays until the outcome is told, though the member left it.
TEST_F(StoreUploadTest, AHeldOwnerIsToldTheOutcomeAfterItWasLeft) {
    auto gate = std::make_shared<sandbox::ReplyGate>();
    signBehind(gate);
    auto screen = std::make_shared<RoadOwnerScreen>();
    const std::weak_ptr<RoadOwnerScreen> held = screen;
    TapGuard tap;
    std::optional<bool> stored;

    // Owner::held takes the screen's shared pointer, so releasing the test's own reference leaves
    // it alive while the signature is held.
    StoreUpload::uploadPhoto(PMHttpTool::Owner::held(screen, tap), "jpeg",
                             QStringLiteral("activity/1/2/held.jpg"),
                             [&](bool ok, const ns::HttpError&) { stored = ok; });
    screen.reset();
    ASSERT_TRUE(waitForRequest(kStoreSigning));
    EXPECT_FALSE(held.expired()) << "kept through the upload";
    gate->open();

    ASSERT_TRUE(support::waitUntil([&] { return stored.has_value(); }, 30000));
    EXPECT_TRUE(*stored);
    // Once the outcome is told the road lets go, and the screen is destroyed.
    EXPECT_TRUE(support::waitUntil([&] { return held.expired(); })) << "then let go";
}

TEST_F(StoreUploadTest, VideoDurationIsWholeSeconds) {
    const QString path = support::testFolder() + QStringLiteral("/clip.mp4");
    QProcess ffmpeg;
    // ffmpeg writes a black 16 by 16 clip at 10 frames per second lasting 10.9 seconds.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=black:s=16x16:r=10:d=10.9"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), path});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);

    // 10.9 seconds reads as 10, so the fraction is dropped rather than rounded up.
    EXPECT_EQ(StoreUpload::getVideoDuration(QUrl::fromLocalFile(path)), 10);
    // A missing file and a non-file URL both read as 0.
    EXPECT_EQ(StoreUpload::getVideoDuration(QUrl::fromLocalFile(path + QStringLiteral("x"))), 0);
    EXPECT_EQ(StoreUpload::getVideoDuration(QUrl(QStringLiteral("http://example.com/a.mp4"))), 0);

    // Read off the main thread, under the guard of the tap that picked it.
    QObject owner;
    TapGuard tap;
    // The outer optional is set when the block runs; the inner one holds the seconds, which may be
    // empty.
    std::optional<std::optional<double>> read;
    bool busyWhenRead = true;
    StoreUpload::readVideo(PMHttpTool::Owner::noPresenter(&owner, tap), QUrl::fromLocalFile(path),
                           [&](std::optional<double> seconds, const ui::Image& frame) {
                               read = seconds;
                               busyWhenRead = tap.busy();
                               EXPECT_FALSE(frame.isNull());
                           });
    // The guard is busy from the call until the block runs, and has ended by the time the block
    // reads it.
    EXPECT_TRUE(tap.busy());
    ASSERT_TRUE(support::waitUntil([&] { return read.has_value(); }, 30000));
    EXPECT_EQ(*read, std::optional<double>(10));
    EXPECT_FALSE(busyWhenRead);
}

} // namespace
