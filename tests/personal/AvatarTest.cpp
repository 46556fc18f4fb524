// The avatar page against the sandbox and its object store: picking, the signed upload,
// "updateAvatar", and which previous avatar is deleted.
#include "common/records/RegisterManager.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AvatarVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/ObjectStore.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QImage>

namespace {

// Thirty-two lower-case hexadecimal digits followed by ".jpg". SetUp stores it as the member's
// current avatar, so an upload has a previous one to delete.
const QString kOwn = QStringLiteral("0123456789abcdef0123456789abcdef.jpg");

TEST(AvatarDeletion, OnlyTheMembersOwnPreviousAvatarInTheAppsForm) {
    // deleted is the name the rule returns, or an empty string when nothing is to be deleted.
    struct Case {
        const char* what;
        QString previous;
        QString next;
        bool loggedIn;
        QString deleted;
    };
    const QString next = QStringLiteral("fedcba9876543210fedcba9876543210.jpg");
    // Among these cases, a name comes back only when the member is logged in, the previous name
    // has kOwn's exact form and it differs from the next name. Each other case breaks one of these
    // conditions.
    const std::vector<Case> cases = {
        {"own previous name", kOwn, next, true, kOwn},
        {"another member's name, left from before this log-in", kOwn, next, false, {}},
        {"malformed: a path",
         QStringLiteral("../0123456789abcdef0123456789abcdef.jpg"),
         next,
         true,
         {}},
        {"malformed: upper-case digits", kOwn.toUpper(), next, true, {}},
        {"malformed: a social picture", QStringLiteral("qq_head.png"), next, true, {}},
        {"no previous avatar", QString(), next, true, {}},
        {"the same name", next, next, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AvatarVC::previousAvatarToDelete(c.previous, c.next, c.loggedIn), c.deleted);
    }
}

class AvatarPage : public SandboxFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the sandbox exists before the object store is installed on
        // it.
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        kit::MediaPicker::install(picker);
        objects = sandbox::ObjectStore::installOn(sandbox());
        Config::setToken(QStringLiteral("tok-4"));
        auto& defaults = ns::UserDefaults::standardUserDefaults();
        // A member id and a current avatar are stored as if after a log-in. kOwn is the name the
        // upload test expects to see deleted.
        defaults.setObject(QStringLiteral("10001"), keys::HostId);
        defaults.setObject(kOwn, keys::hostAvatar);
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("个人中心"));
        nav = driver.showInNavigation(root);
        page = std::make_shared<AvatarVC>();
        page->setTitle(QStringLiteral("头像"));
        // Each text the page hands back is collected, so a test can check what it reports to the
        // screen below.
        page->setMyBlock([this](const QString& text) { handedBack << text; });
        // The page is pushed without animation over 个人中心, so navigationTitles shows both titles at
        // once.
        nav->pushViewController(page, false);
        driver.settle();
    }
    void TearDown() override {
        // The overlay installed in SetUp is removed before the sandbox fixture tears down.
        driver.setRoot(nullptr);
        LoadingOverlay::install(nullptr);
        SandboxFixture::TearDown();
    }
    static ui::Image photo(int width) {
        // The photo is twice as wide as it is tall; for example, 3000 gives 3000 by 1500.
        QImage image(width, width / 2, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return ui::Image(image);
    }
    bool deleteSent(const QString& key) {
        // Only the end of the path is matched, so the key may follow any prefix of the store.
        for (const auto& request : sandbox().requests())
            if (request.method == "DELETE" && request.path.endsWith(key))
                return true;
        return false;
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<AvatarVC> page;
    // Created with the fixture, before SetUp installs it, so each test can script the picker's
    // answer.
    std::shared_ptr<kit::ScriptedMediaPicker> picker = std::make_shared<kit::ScriptedMediaPicker>();
    std::shared_ptr<sandbox::ObjectStore> objects;
    QStringList handedBack;
};

TEST_F(AvatarPage, SaveIsWhiteOnTheBarAndLightGreyUntilAPhotoIsPicked) {
    // The button is looked up afresh on each call, so the checks after a photo is picked see the
    // bar's current button.
    auto save = [&] { return driver.findButton(QStringLiteral("保存")); };
    ASSERT_TRUE(save());
    EXPECT_EQ(save()->currentTitleColor(), ui::Color::lightGrayColor());
    picker->answerWithImage(photo(640));
    ASSERT_TRUE(driver.tap(page->fromLiabrary()));
    ASSERT_TRUE(driver.waitUntil([&] { return page->saveItem()->isEnabled(); }));
    // settle lets the bar lay out again after the save item is enabled, before the title colour
    // and font are read.
    driver.settle();
    ASSERT_TRUE(save());
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_EQ(save()->currentTitleColor(), ui::Color::whiteColor());
    EXPECT_DOUBLE_EQ(save()->titleLabel()->font().pointSize(), 13);
}

TEST_F(AvatarPage, PickedPhotoIsScaledToSixHundredFortyPointsWide) {
    EXPECT_FALSE(page->saveItem()->isEnabled());
    // A narrower and a wider photo both come out 640 by 320: scaled up or down to 640 wide,
    // keeping the 2:1 shape.
    for (int width : {320, 3000}) {
        picker->answerWithImage(photo(width));
        ASSERT_TRUE(driver.tap(page->fromLiabrary()));
        ASSERT_TRUE(driver.waitUntil([&] { return !page->preUploadImage().isNull(); }));
        EXPECT_EQ(page->preUploadImage().size().width, 640);
        EXPECT_EQ(page->preUploadImage().size().height, 320);
        EXPECT_TRUE(page->saveItem()->isEnabled());
    }
}

TEST_F(AvatarPage, UploadsThenNamesItThenDeletesTheOwnPreviousAvatar) {
    // Code 1 is the success reply. The image itself goes to the object store installed in SetUp.
    scriptJson(QStringLiteral("updateAvatar"), {{"code", 1}, {"txt", ""}});
    picker->answerWithImage(photo(800));
    ASSERT_TRUE(driver.tap(page->fromLiabrary()));
    ASSERT_TRUE(driver.waitUntil([&] { return page->saveItem()->isEnabled(); }));
    page->uploadAvatar();

    ASSERT_TRUE(driver.waitForAlert(10000));
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("更新头像成功"));
    const auto request = waitForRequest(QStringLiteral("updateAvatar"));
    ASSERT_TRUE(request);
    const QString name = request->parameter(QStringLiteral("avatar"));
    // The new name must take the 32-digit form the deletion rule accepts, and it must be the only
    // object stored, under korvane/avatar/.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.jpg$")).match(name).hasMatch());
    EXPECT_EQ(objects->objectNames(), QStringList{QStringLiteral("korvane/avatar/") + name});
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::hostAvatar), name);
    EXPECT_TRUE(RegisterManager::shareManager().headerImageData.has_value());
    EXPECT_EQ(handedBack, QStringList{"刷新Icon"});

    // The test checks for the previous avatar's deletion only after the alert is answered. The
    // page is then expected to return to 个人中心.
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_TRUE(driver.waitUntil([&] { return deleteSent(QStringLiteral("avatar/") + kOwn); }));
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"个人中心"}; }));
}

TEST_F(AvatarPage, FailedSignatureOrUploadSaysSoAndKeepsTheStoredPicture) {
    // Two ways the signature can fail: no token in "data", or a token the store rejects. Neither
    // may reach "updateAvatar".
    const struct {
        const char* what;
        QJsonObject signature; // the reply to "getCSToken"
    } cases[] = {
        {"no signature", {{"code", 1}, {"data", QJsonObject{}}}},
        {"a signature the store refuses", {{"code", 1}, {"data", QJsonObject{{"token", "x:y"}}}}},
    };
    // A known earlier picture is placed both in the stored defaults and in RegisterManager. After
    // each failure both are compared, to show neither was overwritten.
    const QByteArray earlier = support::pngPicture(12);
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    defaults.setData(earlier, keys::headerImage);
    RegisterManager::shareManager().setHeaderImageData(earlier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(QStringLiteral("getCSToken"), c.signature);
        picker->answerWithImage(photo(640));
        ASSERT_TRUE(driver.tap(page->fromLiabrary()));
        ASSERT_TRUE(driver.waitUntil([&] { return page->saveItem()->isEnabled(); }));

        page->uploadAvatar();

        // A failure shows as a progress HUD with text over the window, not as an alert.
        ASSERT_TRUE(driver.waitUntil(
            [&] {
                auto* notice = kit::ProgressHUD::HUDForView(driver.window());
                return notice && !notice->labelText().isEmpty();
            },
            10000))
            << "the member is told";
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
        EXPECT_EQ(defaults.dataForKey(keys::headerImage), earlier);
        EXPECT_EQ(RegisterManager::shareManager().headerImageData, earlier);
        EXPECT_EQ(defaults.stringForKey(keys::hostAvatar), kOwn);
        // The notice must be gone before the next case starts, or that case's wait would pass on
        // this notice.
        ASSERT_TRUE(driver.waitUntil([&] { return !kit::ProgressHUD::HUDForView(driver.window()); },
                                     10000));
    }
}

TEST_F(AvatarPage, RefusedChangeKeepsTheNewObjectAndTheStoredName) {
    // Code 0 with a text is a refusal, shown as a warning alert carrying that text.
    scriptJson(QStringLiteral("updateAvatar"), {{"code", 0}, {"txt", "头像审核未通过"}});
    picker->answerWithImage(photo(640));
    ASSERT_TRUE(driver.tap(page->fromLiabrary()));
    ASSERT_TRUE(driver.waitUntil([&] { return page->saveItem()->isEnabled(); }));
    page->uploadAvatar();
    ASSERT_TRUE(driver.waitForAlert(10000));
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("头像审核未通过"));
    // The object was uploaded before the refusal and stays in the store. The stored name and the
    // pushed page stay as they were.
    EXPECT_EQ(objects->objectNames().size(), 1);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::hostAvatar), kOwn);
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"个人中心", "头像"}));
}

} // namespace
