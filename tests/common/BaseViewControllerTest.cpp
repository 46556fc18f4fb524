#include "common/BaseViewController.h"
#include "common/ScreenRoutes.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class SampleScreen : public BaseViewController {};

class BaseViewControllerTest : public ::testing::Test {
protected:
    support::ScreenDriver driver;
};

} // namespace

TEST_F(BaseViewControllerTest, LoginFailureAlertLeadsToTheLogInScreen) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    Config::setToken(QStringLiteral("expired"));
    store.setObject(QStringLiteral("120"), keys::survey_point);
    store.setObject(QStringLiteral("10001"), keys::HostId);
    store.setObject(QStringLiteral("小明"), keys::nickName);
    QStringList posted;
    QObject observer;
    ns::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("PresentNewView"),
        [&](const ns::Notification& n) { posted << n.object.toString(); });

    auto screen = std::make_shared<SampleScreen>();
    driver.showInNavigation(screen);
    ServerReply reply;
    reply.code = -1;
    reply.txt = QStringLiteral("登录已过期");
    screen->showAlertLoginFailure(reply);

    const auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_EQ(alert->message, QStringLiteral("登录已过期"));
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    EXPECT_EQ(alert->tag, 99);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    ASSERT_TRUE(driver.waitUntil([&] { return screen->presentedViewController() != nullptr; }));
    auto* nav = dynamic_cast<ui::NavigationController*>(screen->presentedViewController().get());
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->topViewController()->title(), QStringLiteral("登录"));
    EXPECT_FALSE(Config::token());
    EXPECT_FALSE(store.stringForKey(keys::survey_point));
    EXPECT_EQ(store.stringForKey(keys::HostId), QStringLiteral("10001"));
    EXPECT_EQ(store.stringForKey(keys::nickName), QStringLiteral("小明"));
    EXPECT_EQ(posted, QStringList{QStringLiteral("BackToHome")});
}

TEST_F(BaseViewControllerTest, AlertsWithOtherTagsDoNothingHere) {
    Config::setToken(QStringLiteral("kept"));
    auto screen = std::make_shared<SampleScreen>();
    driver.showInNavigation(screen);
    auto* alert = new ui::AlertView(QStringLiteral("提示"), QString(), screen.get(),
                                    QStringLiteral("确认"));
    alert->setTag(5);
    alert->show();
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(Config::token(), QStringLiteral("kept"));
}

TEST_F(BaseViewControllerTest, BackButtonPopsTheScreen) {
    auto first = std::make_shared<SampleScreen>();
    first->setTitle(QStringLiteral("一"));
    auto nav = driver.showInNavigation(first);
    auto second = std::make_shared<SampleScreen>();
    second->setTitle(QStringLiteral("二"));
    nav->pushViewController(second, false);
    driver.settle();
    ASSERT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("返回"))));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 1; }));
}

TEST_F(BaseViewControllerTest, FileSizeIsWholeKilobytes) {
    const QString path = support::testFolder() + QStringLiteral("/f.bin");
    const std::vector<std::pair<int, qint64>> cases = {{1023, 0}, {1024, 1}, {5000, 4}};
    for (const auto& [bytes, kilobytes] : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        EXPECT_EQ(BaseViewController::getFileSize(path), kilobytes) << bytes;
    }
    EXPECT_EQ(BaseViewController::getFileSize(path + QStringLiteral(".missing")), -1);
}

TEST_F(BaseViewControllerTest, VideoDurationIsWholeSeconds) {
    const QString path = support::testFolder() + QStringLiteral("/clip.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=black:s=16x16:r=10:d=10.9"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), path});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);

    EXPECT_EQ(BaseViewController::getVideoDuration(QUrl::fromLocalFile(path)), 10);
    EXPECT_EQ(BaseViewController::getVideoDuration(QUrl::fromLocalFile(path + QStringLiteral("x"))), 0);
    EXPECT_EQ(BaseViewController::getVideoDuration(QUrl(QStringLiteral("http://example.com/a.mp4"))), 0);
}
