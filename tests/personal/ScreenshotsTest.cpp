// Pictures of the personal centre's screens with the sandbox's demo data, as a member sees them.
// POLLMINT_SCREENS_DIR (for example docs/screens) keeps them for readers.
#include "common/records/PMNotificationTool.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AvatarVC.h"
#include "personal/FeedViewController.h"
#include "personal/GoldCoinsFromFriendsVC.h"
#include "personal/InviteFriendVC.h"
#include "personal/InvitedFriendsDetailVC.h"
#include "personal/NotificationViewController.h"
#include "personal/PersonViewController.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/SettingViewController.h"
#include "personal/SiteAnnouncementVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/DemoLists.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// POLLMINT_SANDBOX_DIR is a string macro joined at compile time with "/data".
const QString kDemoData = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");

// Reads `action`.json from the demo data; a missing file fails the test but still returns, with an
// empty object.
QJsonObject demoReply(const QString& action) {
    QFile file(kDemoData + QLatin1Char('/') + action + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << action.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

class PersonalScreenshots : public SandboxFixture {
protected:
    // The HUD is installed as the loading overlay so shoot can wait for it to go, and the image
    // cache's memory is cleared so avatar checks see only images loaded in this test.
    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        sandbox::DemoLists::installOn(sandbox(), kDemoData);
        scriptJson(QStringLiteral("myInvitation"), demoReply(QStringLiteral("myInvitation")));
        Config::setToken(QStringLiteral("demo-token"));
        auto& defaults = ns::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("10001"), keys::HostId);
        defaults.setObject(QStringLiteral("u10001demo"), keys::uid);
        kit::ImageCache::shared().clearMemory();
    }
    void TearDown() override {
        // The root screen and the overlay are removed before the sandbox is torn down.
        driver.setRoot(nullptr);
        LoadingOverlay::install(nullptr);
        SandboxFixture::TearDown();
    }

    // Shows the screen second in a stack under a "我的" root, waits for `ready`, then saves.
    void shoot(const std::shared_ptr<ui::ViewController>& screen, const QString& title,
               const QString& name, const std::function<bool()>& ready) {
        // Each call builds a new stack with a fresh "我的" root, so every screen is shot second in
        // its own stack; pushing without animation leaves nothing moving when the picture is
        // taken.
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("我的"));
        auto nav = driver.showInNavigation(root);
        if (!title.isEmpty())
            screen->setTitle(title);
        nav->pushViewController(screen, false);
        // Ready means the screen's own condition holds and no loading HUD is showing, with a 20000
        // limit on the wait.
        ASSERT_TRUE(driver.waitUntil(
            [&] { return ready() && HUDView::currentOverlay() == nullptr; }, 20000))
            << name.toStdString();
        driver.settle();
        const QImage shot = driver.keepScreenshot(name);
        ASSERT_FALSE(shot.isNull());
        // The picture keeps the 320 by 568 screen's proportions at any scale: 640 by 1136 passes,
        // as 640 * 568 = 1136 * 320.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
        // Samples a point a quarter of the way across and 40 of 568 down, and expects red near 243
        // and green near 74, within 2 each.
        const QColor bar = shot.pixelColor(shot.width() / 4, shot.height() * 40 / 568);
        EXPECT_NEAR(bar.red(), 243, 2);
        EXPECT_NEAR(bar.green(), 74, 2);
    }

    support::ScreenDriver driver;
};

TEST_F(PersonalScreenshots, InvitationPagesAndLists) {
    auto invite = std::make_shared<InviteFriendVC>();
    // Ready once the page shows both the earnings text and "556" from the demo invitation reply.
    shoot(invite, {}, QStringLiteral("invite-friends.png"), [&] {
        return driver.hasText(QStringLiteral("已帮您赚取金币")) && driver.hasText("556");
    });

    auto friends = std::make_shared<InvitedFriendsDetailVC>();
    shoot(friends, QStringLiteral("已邀请人数"), QStringLiteral("invited-friends.png"), [&] {
        // Ready at six rows with the demo4 avatar held in the memory cache at the sandbox's w120
        // image address.
        return friends->dataArray().size() == 6 &&
               !kit::ImageCache::shared()
                    .imageFromMemory(
                        QUrl(sandbox().rootUrl() + QStringLiteral("image/avatar/demo4@!w120")))
                    .isNull();
    });

    auto coins = std::make_shared<GoldCoinsFromFriendsVC>();
    shoot(coins, QStringLiteral("邀请金币奖励明细"), QStringLiteral("coins-from-friends.png"),
          [&] { return coins->dataArray().size() == 10; });
}

TEST_F(PersonalScreenshots, NotificationsAndAnnouncements) {
    // Three notifications are saved before the screen loads; the `%1` in the time puts n into both
    // the day's last digit and the minute's, so each gets its own time.
    const QStringList alerts = {QStringLiteral("您有一份新的问卷，快来参与吧。"),
                                QStringLiteral("您兑换的50元话费已到账。"),
                                QStringLiteral("讨论组有新的话题等您回复。")};
    for (int n = 0; n < alerts.size(); ++n)
        PMNotificationTool::saveNotificationWithDict(
            {{"title", QStringLiteral("朗卡通知")},
             {"alert", alerts.at(n)},
             {"time", QStringLiteral("2015-06-2%1 10:3%1").arg(n)},
             {"activity", "1"}});
    auto notifications = std::make_shared<NotificationViewController>();
    // Ready at three rows, one per notification saved above.
    shoot(notifications, QStringLiteral("通知"), QStringLiteral("notifications.png"),
          [&] { return notifications->dataArray().size() == 3; });

    auto announcements = std::make_shared<SiteAnnouncementVC>();
    shoot(announcements, QStringLiteral("公告"), QStringLiteral("announcements.png"),
          [&] { return announcements->dataArray().size() == 10; });
}

TEST_F(PersonalScreenshots, MeTabPages) {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("演示用户"), keys::nickName);
    defaults.setObject(QStringLiteral("demo2"), keys::hostAvatar);
    scriptJson(QStringLiteral("getBasic"), demoReply(QStringLiteral("getBasic")));

    // The me page is the root of its tab: shown first in the stack.
    auto me = std::make_shared<PersonViewController>();
    me->setTitle(QStringLiteral("我的"));
    driver.showInNavigation(me);
    // Ready once the demo2 avatar named in the defaults is in the memory cache, since the me page
    // is not shown through shoot.
    ASSERT_TRUE(driver.waitUntil([&] {
        return !kit::ImageCache::shared()
                    .imageFromMemory(
                        QUrl(sandbox().rootUrl() + QStringLiteral("image/avatar/demo2@!w120")))
                    .isNull();
    }));
    driver.settle();
    ASSERT_FALSE(driver.keepScreenshot(QStringLiteral("me.png")).isNull());

    auto settings = std::make_shared<SettingViewController>();
    shoot(settings, QStringLiteral("系统设置"), QStringLiteral("settings.png"), [&] {
        // The settings screen counts as ready once the store holds a string under valid_email.
        return ns::UserDefaults::standardUserDefaults().stringForKey(keys::valid_email).has_value();
    });
    auto feed = std::make_shared<FeedViewController>();
    shoot(feed, QStringLiteral("意见反馈"), QStringLiteral("feedback.png"),
          [&] { return driver.hasText(QStringLiteral("提交")); });
    auto avatar = std::make_shared<AvatarVC>();
    shoot(avatar, QStringLiteral("头像"), QStringLiteral("avatar.png"),
          [&] { return driver.hasText(QStringLiteral("从相册选择")); });
    auto nickname = std::make_shared<ReplaceNickNameViewController>();
    shoot(nickname, QStringLiteral("修改昵称"), QStringLiteral("nickname.png"),
          [&] { return driver.hasText(QStringLiteral("演示用户")); });
}

} // namespace
