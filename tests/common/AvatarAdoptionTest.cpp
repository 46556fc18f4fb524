// The avatar road shared by the social log-ins, the account page and the avatar page: picture,
// signed upload, "updateAvatar" once stored, deletion of the previous avatar.
#include "common/screens/AvatarAdoption.h"
#include "common/screens/BaseViewController.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/ui/Image.h"
#include "sandbox/ObjectStore.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Runs AvatarAdoption against a sandbox server with an object store and a /picture.png route that
// serves a 30-pixel PNG. Each test calls adoptPictureAt or upload on an AvatarScreen shown in
// navigation, and endingInto records which of the four endings fired in an Outcome. The test then
// waits for that ending and for the shared object storage client to go idle. Checks cover the
// stored object's name and JPEG content, the updateAvatar parameters, the absence of any DELETE
// when the update is refused or fails, and the without-picture ending when the picture cannot be
// fetched or stored.
class AvatarScreen : public BaseViewController {
public:
    AvatarAdoption adoption{this};
};

// Which end of the road was reached, and with what.
struct Outcome {
    int adopted = 0;
    std::optional<ServerReply> refused;
    std::optional<ns::HttpError> failed;
    int withoutPicture = 0;
    // Any one ending counts as ended. The ending counters are ints, so a second call of the same
    // ending shows as 2 in the EXPECT_EQ checks.
    bool ended() const { return adopted > 0 || refused || failed || withoutPicture > 0; }
};

class AvatarAdoptionTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // The object store is installed on the sandbox before any request, so uploads land in it
        // and can be listed afterwards.
        objects = sandbox::ObjectStore::installOn(sandbox());
        sandbox().addRoute("GET", QStringLiteral("/picture.png"), [](const auto&) {
            sandbox::Reply reply;
            reply.body = support::pngPicture(30);
            reply.contentType = "image/png";
            return reply;
        });
        // This token is the one the first test expects updateAvatar to carry among its parameters.
        Config::setToken(QStringLiteral("member-token"));
        screen = std::make_shared<AvatarScreen>();
        driver.showInNavigation(screen);
    }

    void TearDown() override {
        auto& storage = svc::ObjectStorageClient::sharedClient();
        // The storage client is shared across tests, so it gets up to 60000 ms to finish and is
        // then reset before the next test runs.
        EXPECT_TRUE(support::waitUntil([&] { return storage.waitForDone(0); }, 60000));
        storage.reset();
        screen.reset();
        SandboxFixture::TearDown();
    }

    // The lambdas capture outcome by reference, so it must outlive the adoption's last call. Each
    // test keeps it on the stack until after waiting.
    AvatarAdoption::Ending endingInto(Outcome& outcome) {
        return {[&outcome] { ++outcome.adopted; },
                [&outcome](const ServerReply& reply) { outcome.refused = reply; },
                [&outcome](const ns::HttpError& error) { outcome.failed = error; },
                [&outcome] { ++outcome.withoutPicture; }};
    }

    QString pictureUrl() const {
        // Reaches sandbox() through a const_cast because this member is const.
        return const_cast<AvatarAdoptionTest*>(this)->sandbox().rootUrl() +
               QStringLiteral("picture.png");
    }

    bool storageIdle() { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }

    support::ScreenDriver driver;
    std::shared_ptr<sandbox::ObjectStore> objects;
    std::shared_ptr<AvatarScreen> screen;
};

} // namespace

TEST_F(AvatarAdoptionTest, StoresThePictureBeforeNamingItAndDeletesThePreviousAvatar) {
    scriptJson(QStringLiteral("updateAvatar"), {{"code", 1}, {"txt", ""}});
    Outcome first;
    screen->adoption.adoptPictureAt(pictureUrl(), endingInto(first));
    ASSERT_TRUE(driver.waitUntil([&] { return first.ended(); }, 10000));
    // The first avatar's name is stored as hostAvatar, so the second adoption has a previous
    // avatar, and the requests are cleared so that only the second adoption's updateAvatar is
    // counted.
    const QString previous = screen->adoption.avatarName();
    ns::UserDefaults::standardUserDefaults().setObject(previous, keys::hostAvatar);
    sandbox().clearRequests();

    Outcome second;
    screen->adoption.adoptPictureAt(pictureUrl(), endingInto(second));
    ASSERT_TRUE(driver.waitUntil([&] { return second.ended(); }, 10000));
    // Waiting for storage to go idle lets the deletion of the previous object finish before the
    // store's names are listed.
    ASSERT_TRUE(driver.waitUntil([&] { return storageIdle(); }, 10000));

    EXPECT_EQ(second.adopted, 1);
    const QString current = screen->adoption.avatarName();
    EXPECT_NE(current, previous);
    const auto update = sandbox().requestsFor(QStringLiteral("updateAvatar"));
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update.first().parameter("avatar"), current);
    EXPECT_EQ(update.first().parameter("token"), QStringLiteral("member-token"));
    // The token and avatar travel as parameters while the URL carries no query.
    EXPECT_TRUE(update.first().url.query().isEmpty());
    // Only the current object remains, so the previous avatar's object was deleted.
    EXPECT_EQ(objects->objectNames(), QStringList{QStringLiteral("korvane/avatar/") + current});
    const auto object = objects->object(QStringLiteral("korvane"), "avatar/" + current);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, QByteArray("image/jpeg"));
    // The 30-pixel PNG is stored re-encoded as JPEG, still 30 by 30.
    EXPECT_EQ(QImage::fromData(object->data, "JPEG").size(), QSize(30, 30));
}

TEST_F(AvatarAdoptionTest, RefusedOrFailedUpdateKeepsThePreviousAvatar) {
    struct Case {
        const char* what;
        QJsonObject reply;
        int status;
        bool refused;
    };
    // Two refusals, with codes -1 and 0, and a transport failure with status 500. Refusals report
    // their txt through refused; the 500 reports through failed.
    const Case cases[] = {
        {"code -1", {{"code", -1}, {"txt", "登录已失效"}}, 200, true},
        {"code 0", {{"code", 0}, {"txt", "头像不合规"}}, 200, true},
        {"transport", {{"code", 1}}, 500, false},
    };
    // A previous avatar is stored, so any deletion would have a target.
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("kept.jpg"),
                                                       keys::hostAvatar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(QStringLiteral("updateAvatar"), c.reply, c.status);
        Outcome outcome;

        screen->adoption.adoptPictureAt(pictureUrl(), endingInto(outcome));

        ASSERT_TRUE(driver.waitUntil([&] { return outcome.ended(); }, 10000));
        EXPECT_EQ(outcome.adopted, 0);
        EXPECT_EQ(outcome.refused.has_value(), c.refused);
        EXPECT_EQ(outcome.failed.has_value(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(outcome.refused->txt, c.reply.value("txt").toString());
        }
    }
    ASSERT_TRUE(driver.waitUntil([&] { return storageIdle(); }, 10000));
    // No DELETE across all three cases shows the stored avatar was kept.
    for (const auto& r : sandbox().requests())
        EXPECT_NE(r.method, QByteArray("DELETE"));
}

TEST_F(AvatarAdoptionTest, UploadTheStoreRefusesReportsItsErrorAndNamesNothing) {
    // The server gives no authorization: the store refuses the upload.
    scriptJson(QStringLiteral("getCSToken"), {{"code", 1}, {"data", QJsonObject{}}});
    std::optional<QString> stored;
    std::optional<ns::HttpError> failed;

    // upload is called alone, without the updateAvatar step, so only one of its two callbacks is
    // expected to fire.
    screen->adoption.upload(
        ui::Image::imageWithData(support::pngPicture(20)),
        [&](const QString& name) { stored = name; },
        [&](const ns::HttpError& error) { failed = error; });

    ASSERT_TRUE(driver.waitUntil([&] { return failed || stored; }, 10000));
    EXPECT_FALSE(stored);
    EXPECT_FALSE(failed->localizedDescription.isEmpty());
    EXPECT_TRUE(objects->objectNames().isEmpty());
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
}

TEST_F(AvatarAdoptionTest, NoPictureToAdoptEndsTheRoadWithoutOne) {
    struct Case {
        const char* what;
        QString url;
        bool refuseSignature;
    };
    // Port 1 on the local address makes the fetch fail. In the second case the fetch succeeds but
    // the empty authorization makes the store refuse the upload. Both cases end without a picture,
    // not as failed.
    const Case cases[] = {
        {"a picture that cannot be fetched", QStringLiteral("http://127.0.0.1:1/none.png"), false},
        {"an upload the store refuses", pictureUrl(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refuseSignature)
            scriptJson(QStringLiteral("getCSToken"), {{"code", 1}, {"data", QJsonObject{}}});
        Outcome outcome;
        screen->adoption.adoptPictureAt(c.url, endingInto(outcome));
        ASSERT_TRUE(driver.waitUntil([&] { return outcome.ended(); }, 20000));
        EXPECT_EQ(outcome.withoutPicture, 1);
        EXPECT_EQ(outcome.adopted, 0);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
    }
}
