// The "me" tab against the sandbox: the member's avatar and nickname, every row's screen,
// log-out and what it forgets, the settings page with the cache folder, the about page and the
// feedback form.
#include "account/LoginViewController.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "common/records/PictureAddress.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AboutOurViewController.h"
#include "personal/FeedViewController.h"
#include "personal/PersonViewController.h"
#include "personal/ProfileIconCell.h"
#include "personal/SettingViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/Telephone.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

ns::UserDefaults& defaults() {
    return ns::UserDefaults::standardUserDefaults();
}

// Each test starts from the sandbox with token "tok-9", a stored nickname and avatar, and scripted
// replies for three calls. TearDown removes the global hooks that SetUp installs, in reverse
// order, before the base teardown runs.
class MePage : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // With the HUD installed as the loading overlay, tests can wait for
        // HUDView::currentOverlay() to become null before they act or measure.
        HUDView::installAsLoadingOverlay();
        // The start page is a plain controller titled 起始页, so a test can tell from the navigation
        // titles alone that the app fell back to it.
        ScreenRoutes::setFirstPageViewControllerMaker([] {
            auto start = std::make_shared<ui::ViewController>();
            start->setTitle(QStringLiteral("起始页"));
            return start;
        });
        // Feedback requests must carry exactly this token, and the lost-log-in test checks that it
        // is cleared.
        Config::setToken(QStringLiteral("tok-9"));
        defaults().setObject(QStringLiteral("小红"), keys::nickName);
        defaults().setObject(QStringLiteral("demo1"), keys::hostAvatar);
        // The settings page stores this record. The settings test waits for the e-mail key and
        // expects no phone number when valid_mobile is "N".
        scriptJson(QStringLiteral("getBasic"),
                   {{"code", 1},
                    {"data", QJsonObject{{"nickname", "小红"},
                                         {"valid_email", "Y"},
                                         {"valid_mobile", "N"},
                                         {"login_id", "xh@example.com"}}}});
        // These successful replies mean screens opened from the rows do not meet a failing load.
        scriptJson(QStringLiteral("getInfoForExchange"), {{"code", 1}, {"data", QJsonObject{}}});
        scriptJson(QStringLiteral("myInvitation"),
                   {{"code", 1}, {"data", QJsonObject{{"people", 1}, {"point", 2}}}});
    }
    void TearDown() override {
        // The root is dropped first, so no controller outlives the overlay and routes that are
        // reset next.
        driver.setRoot(nullptr);
        LoadingOverlay::install(nullptr);
        ScreenRoutes::reset();
        SandboxFixture::TearDown();
    }
    // The page and its navigation controller are kept in the fixture, because back() and the
    // header-position check use them after the push.
    std::shared_ptr<PersonViewController> showPage() {
        page = std::make_shared<PersonViewController>();
        page->setTitle(QStringLiteral("我的"));
        nav = driver.showInNavigation(page);
        driver.settle();
        return page;
    }
    // Pops without animation, then requires any loading overlay to be gone. Screens that showed a
    // HUD must finish before the header position is checked again.
    void back() {
        nav->popToRootViewControllerAnimated(false);
        driver.settle();
        EXPECT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
    }

    support::ScreenDriver driver;
    std::shared_ptr<PersonViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(MePage, ShowsTheMemberAndEveryRowOpensItsScreen) {
    showPage();
    // The header cell must be a ProfileIconCell; otherwise dynamic_cast gives null and the ASSERT
    // stops the test before the pointer is used.
    auto* header = dynamic_cast<ProfileIconCell*>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nicknameLabel()->text(), QStringLiteral("小红"));
    // The avatar URL is built by PictureAddress::avatar from the stored hostAvatar value "demo1".
    EXPECT_EQ(kit::imageURL(header->AvatarImageView()), PictureAddress::avatar("demo1"));
    // As the root of its navigation, the page shows no left bar button.
    EXPECT_EQ(page->navigationItem()->leftBarButtonItem(), nullptr);
    // The member's row stands right under the bar, the grouped table's top band out of sight, on
    // the first appearance and on every return.
    const auto headerTop = [&] {
        // This is the header's y in the table's content, minus the scroll offset, plus the table's
        // own y, giving its position in the page. For example, a table scrolled by 35 to hide the
        // top band, with the header at 35 and the table at 0, gives 0.
        return header->frame().y() - page->tableView()->contentOffset().y +
               page->tableView()->frame().y();
    };
    EXPECT_EQ(headerTop(), 0);

    struct Row {
        ui::IndexPath path;
        QString title;
    };
    // The header row (0,0) opens 个人中心; section 1 rows 0–4 open the other five screens, and each
    // title is what the pushed screen must show.
    const std::vector<Row> rows = {{{0, 0}, "个人中心"}, {{1, 0}, "个人资料"},
                                   {{1, 1}, "兑换信息"}, {{1, 2}, "邀请好友"},
                                   {{1, 3}, "系统设置"}, {{1, 4}, "意见反馈"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        // If the row cannot be tapped, the ASSERT ends the loop rather than checking a stale
        // stack.
        ASSERT_TRUE(driver.tapRow(page->tableView(), row.path));
        driver.settle();
        // Exactly two titles are expected: the root and the one screen pushed by the tap.
        EXPECT_EQ(driver.navigationTitles(), (QStringList{"我的", row.title}));
        // Every pushed screen must hide the bottom tab bar.
        EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
        back();
        EXPECT_EQ(headerTop(), 0);
    }

    // Coming back shows a changed nickname.
    defaults().setObject(QStringLiteral("小蓝"), keys::nickName);
    // Opening 系统设置 and coming back makes the page appear again. It must then re-read the nickname
    // from the defaults; back() does the settling.
    ASSERT_TRUE(driver.tapRow(page->tableView(), {1, 3}));
    back();
    header = dynamic_cast<ProfileIconCell*>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(header->nicknameLabel()->text(), QStringLiteral("小蓝"));
}

TEST_F(MePage, LogOutForgetsTheMemberAndPresentsTheLogInOverTheTabsThatAVisitorBrowses) {
    // Every member key is filled, so after log-out each one must be absent.
    for (const QString& key : keys::memberKeys())
        defaults().setObject(QStringLiteral("v"), key);
    Config::setToken(QStringLiteral("tok-9"));
    // The remembered account is set separately and must survive log-out.
    defaults().setObject(QStringLiteral("13800000009"), keys::AvailableAccount);
    // A real LoginViewController is made here, so its 返回 button exists to be tapped later.
    ScreenRoutes::setLoginViewControllerMaker(
        [] { return std::make_shared<LoginViewController>(); });
    // The tab shell's pages load from these two calls.
    scriptJson(
        QStringLiteral("home"),
        {{"code", 1}, {"data", QJsonObject{{"users_num", 1}, {"exchange_list", QJsonArray{}}}}});
    scriptJson(QStringLiteral("myHome"), {{"code", 1}, {"data", QJsonObject{}}});
    auto shell = driver.show(std::make_shared<PMTabBarController>());
    // Waits for the shell's first loading overlay to clear before tapping a tab.
    ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
    // Button 3 is the "me" tab; the selection is checked directly before the top controller is
    // cast.
    ASSERT_TRUE(driver.tap(shell->customTabBar()->buttons().at(3)));
    ASSERT_EQ(shell->selectedIndex(), 3);
    driver.settle();
    auto* me = dynamic_cast<PersonViewController*>(driver.topController().get());
    ASSERT_TRUE(me);

    // Section 2 row 0 is log-out, which first asks for confirmation.
    ASSERT_TRUE(driver.tapRow(me->tableView(), {2, 0}));
    ASSERT_TRUE(driver.topAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("提示"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("您真的要退出吗？"));
    // Answering 再玩一会 cancels the log-out, so the token and HostId stay in place.
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("再玩一会")));
    EXPECT_TRUE(Config::token().has_value());
    EXPECT_TRUE(defaults().stringForKey(keys::HostId).has_value());

    ASSERT_TRUE(driver.tapRow(me->tableView(), {2, 0}));
    // Confirming clears every member key but keeps the remembered account.
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    for (const QString& key : keys::memberKeys())
        EXPECT_FALSE(defaults().objectForKey(key).has_value()) << key.toStdString();
    EXPECT_EQ(defaults().stringForKey(keys::AvailableAccount), QStringLiteral("13800000009"));
    // The log-in screen stands over the tab shell, which went home; no start page.
    EXPECT_EQ(driver.window()->rootViewController(), shell);
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(driver.navigationTitles(), QStringList{"登录"});

    // Its "返回" leaves a visitor on the home page; the "me" tab asks for a log-in again.
    ASSERT_TRUE(driver.tapText(QStringLiteral("返回")));
    // Waits for the log-in screen to be dismissed before tapping the tab again.
    ASSERT_TRUE(driver.waitUntil([&] { return shell->presentedViewController() == nullptr; }));
    ASSERT_TRUE(driver.tap(shell->customTabBar()->buttons().at(3)));
    // A visitor tapping the "me" tab stays on tab 0 and gets the log-in screen presented again.
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_NE(shell->presentedViewController(), nullptr);
}

// ---- settings and about ----------------------------------------------------------------------

TEST_F(MePage, SettingsShowTheCacheSizeAndClearOnlyTheCacheFolder) {
    const QString caches = ns::Sandbox::cachesDirectory();
    ASSERT_TRUE(QDir().mkpath(caches));
    QFile big(caches + QStringLiteral("/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 1048576 bytes is shown as "已使用1.00M": the size is divided by 1048576 and shown with two
    // decimals.
    big.write(QByteArray(1048576, 'x'));
    big.close();
    // A link out of the cache folder to a folder the clearing must not touch.
    QTemporaryDir outside;
    QFile kept(outside.path() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(QByteArray(4096, 'k'));
    kept.close();
    // A symbolic link named "outside" inside the caches folder points to the temporary folder.
    // Clearing must remove the link but leave keep.txt behind it.
    ASSERT_TRUE(QFile::link(outside.path(), caches + QStringLiteral("/outside")));

    auto settings = std::make_shared<SettingViewController>();
    settings->setTitle(QStringLiteral("系统设置"));
    nav = driver.showInNavigation(settings);
    // The settings page loads getBasic on appearing; the stored e-mail key marks that the load
    // finished.
    ASSERT_TRUE(driver.waitUntil([] { return defaults().stringForKey(keys::email).has_value(); }));
    EXPECT_EQ(defaults().stringForKey(keys::valid_email), QStringLiteral("Y"));
    EXPECT_FALSE(defaults().stringForKey(keys::phoneNum).has_value());
    // The version is matched with its eight trailing spaces, exactly as shown.
    EXPECT_TRUE(driver.hasText(ns::Bundle::shortVersion() + QStringLiteral("        ")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("已使用1.00M")));

    // Section 1 row 0 clears the cache. The alert can come after the clearing work, so the test
    // waits for it.
    ASSERT_TRUE(driver.tapRow(settings->tableView(), {1, 0}));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("缓存清理成功"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    driver.settle();
    EXPECT_TRUE(driver.hasText(QStringLiteral("已使用0.00M")));
    // Only the contents go and the folder itself stays. The System flag widens the listing, so
    // leftover special entries would still make it non-empty.
    EXPECT_TRUE(QDir(caches).exists());
    EXPECT_TRUE(
        QDir(caches).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    // The file behind the removed link must still exist.
    EXPECT_TRUE(QFile::exists(kept.fileName()));

    // Two clearings at once both finish.
    SettingViewController::clearFolder(caches);
    SettingViewController::clearFolder(caches + QStringLiteral("/gone"));

    // Section 2 row 0 pushes the about page, which shows "朗卡  V" with two spaces, followed by the
    // short version.
    ASSERT_TRUE(driver.tapRow(settings->tableView(), {2, 0}));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"系统设置", "关于朗卡"}));
    EXPECT_TRUE(driver.hasText(QStringLiteral("朗卡  V") + ns::Bundle::shortVersion()));
}

TEST_F(MePage, SettingsWithALostLogInPutTheStartPageAsRoot) {
    // Code -1 with a txt message is the reply the settings page treats as a lost log-in.
    scriptJson(QStringLiteral("getBasic"), {{"code", -1}, {"txt", "登录已失效"}});
    nav = driver.showInNavigation(std::make_shared<SettingViewController>());
    ASSERT_TRUE(driver.waitForAlert());
    // The alert is recognised by its tag, not by its wording.
    EXPECT_EQ(driver.topAlert()->tag, SettingViewController::LoginLostAlertTag);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    // Confirming makes the start page the only screen and clears the token.
    EXPECT_EQ(driver.navigationTitles(), QStringList{"起始页"});
    EXPECT_FALSE(Config::token().has_value());
}

TEST_F(MePage, SettingsWhoseLoadLacksTheRecordChangeNothingStored) {
    const std::vector<std::pair<QString, QString>> before = {{keys::nickName, "小红"},
                                                             {keys::valid_email, "Y"},
                                                             {keys::valid_mobile, "N"},
                                                             {keys::phoneNum, "13800000001"}};
    for (const auto& [key, value] : before)
        defaults().setObject(value, key);
    // Two replies lack a data object: one has no data and one has data as an array. Each must give
    // the warning and leave every stored value as it was.
    for (const QJsonObject& reply : {QJsonObject{{"code", 1}, {"txt", "成功"}},
                                     QJsonObject{{"code", 1}, {"data", QJsonArray{}}}}) {
        scriptJson(QStringLiteral("getBasic"), reply);
        // A fresh settings controller is shown each pass, so each reply is loaded on appearing.
        nav = driver.showInNavigation(std::make_shared<SettingViewController>());
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("获取账号信息失败"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        for (const auto& [key, value] : before)
            EXPECT_EQ(defaults().stringForKey(key), value) << key.toStdString();
    }
    // A record that lacks the phone leaves it alone; the confirmations follow the record.
    scriptJson(QStringLiteral("getBasic"),
               {{"code", 1}, {"data", QJsonObject{{"nickname", "小蓝"}}}});
    nav = driver.showInNavigation(std::make_shared<SettingViewController>());
    ASSERT_TRUE(driver.waitUntil(
        [] { return defaults().stringForKey(keys::nickName) == QStringLiteral("小蓝"); }));
    EXPECT_EQ(defaults().stringForKey(keys::valid_mobile), std::nullopt);
    EXPECT_EQ(defaults().stringForKey(keys::phoneNum), QStringLiteral("13800000001"));
}

// ---- feedback --------------------------------------------------------------------------------

TEST_F(MePage, FeedbackIsCheckedThenSentAsTypedAndClosesOnItsAlert) {
    // A plain root, so once feedback closes, the titles are just 我的.
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle(QStringLiteral("我的"));
    nav = driver.showInNavigation(root);
    auto feed = std::make_shared<FeedViewController>();
    feed->setTitle(QStringLiteral("意见反馈"));
    nav->pushViewController(feed, false);
    driver.settle();

    struct Case {
        QString title;
        QString text;
        QString prompt;
    };
    for (const Case& c :
         std::vector<Case>{{"   ", "内容", "请输入主题"}, {"标题", "\n\n", "请输入反馈内容"}}) {
        feed->themetextField()->setText(c.title);
        feed->feedTextView()->setText(c.text);
        ASSERT_TRUE(driver.tap(feed->finishButton()));
        ASSERT_TRUE(driver.topAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("提示"));
        EXPECT_EQ(driver.topAlert()->message, c.prompt);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    }
    // Neither rejected form sent a request.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("feedback")), 0);

    scriptJson(QStringLiteral("feedback"), {{"code", 1}, {"txt", "感谢您的反馈"}});
    feed->themetextField()->setText(QStringLiteral(" 闪退 "));
    feed->feedTextView()->setText(QStringLiteral("打开 问卷时闪退"));
    ASSERT_TRUE(driver.tap(feed->finishButton()));
    // The second tap lands while the first send is under way; the final request count of 1 shows
    // it was not sent again.
    driver.tap(feed->finishButton()); // a second tap while it is under way
    const auto request = waitForRequest(QStringLiteral("feedback"));
    ASSERT_TRUE(request);
    // Sent untrimmed, the member's spaces and all.
    EXPECT_EQ(request->parameter(QStringLiteral("title")), QStringLiteral(" 闪退 "));
    EXPECT_EQ(request->parameter(QStringLiteral("content")), QStringLiteral("打开 问卷时闪退"));
    EXPECT_EQ(request->parameter(QStringLiteral("token")), QStringLiteral("tok-9"));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("感谢您的反馈"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{"我的"});
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("feedback")), 1);
}

TEST_F(MePage, FeedbackShowsCustomerServiceAndATapOnTheNumberAsksForItsCall) {
    // RecordingTelephone records each dial request so the test can inspect its arguments.
    auto phone = std::make_shared<svc::RecordingTelephone>();
    svc::Telephone::install(phone);
    struct Case {
        // An empty setting means the variable is unset and the default number is shown.
        QByteArray setting; // empty: the deployment's default
        QString shown;
        QString dialled;
    };
    // The dialled form is "tel:" followed by the shown number with hyphens removed, e.g.
    // "400-800-1234" becomes "tel:4008001234".
    const std::vector<Case> cases = {{{}, "400-800-1234", "tel:4008001234"},
                                     {"010-12345678", "010-12345678", "tel:01012345678"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        if (c.setting.isEmpty())
            qunsetenv("POLLMINT_CUSTOMER_SERVICE_NUMBER");
        else
            qputenv("POLLMINT_CUSTOMER_SERVICE_NUMBER", c.setting);
        auto feed = std::make_shared<FeedViewController>();
        feed->setTitle(QStringLiteral("意见反馈"));
        driver.showInNavigation(feed);
        driver.settle();

        EXPECT_TRUE(driver.hasText(QStringLiteral("联系客服")));
        EXPECT_TRUE(driver.hasText(QStringLiteral("service@pollmint.example")));
        ui::Label* number = driver.findLabel(c.shown);
        ASSERT_TRUE(number);
        ASSERT_EQ(number, feed->serviceNumberLabel());
        // Every character of the number must be underlined.
        for (int i = 0; i < int(c.shown.size()); ++i)
            EXPECT_TRUE(number->attributedText().isUnderlinedAt(i)) << i;
        // Under the e-mail address, which stands under "联系客服".
        EXPECT_GT(number->frame().y(), driver.findText(QStringLiteral("联系客服"))->frame().y());
        // The line under the number is drawn: a row far wider than any digit's stroke.
        const QImage shot = driver.grab();
        // Screenshot pixels per window point; e.g. a 640-pixel shot of a 320-point window gives 2.
        const double scale = shot.width() / driver.window()->frame().width();
        // The label's origin in window points, times the scale, is its top-left pixel in the shot.
        const QPoint origin = number->mapTo(driver.window(), QPoint()) * scale;
        // The background grey is taken from the label's top-left pixel.
        const int background = qGray(shot.pixel(origin));
        int widestRun = 0;
        // Scans the lower half of the label's rows across the full shot width. A pixel counts when
        // its grey differs from the background by more than 20, and run is the length of the
        // current unbroken stretch.
        for (int y = int(number->frame().height() * scale / 2);
             y < int(number->frame().height() * scale); ++y)
            for (int x = 0, run = 0; x < shot.width(); ++x) {
                const int grey = qGray(shot.pixel(x, origin.y() + y));
                run = std::abs(grey - background) > 20 ? run + 1 : 0;
                widestRun = std::max(widestRun, run);
            }
        // The widest stretch must exceed a fifth of the shot's width, which a digit's stroke alone
        // would not reach.
        EXPECT_GT(widestRun, shot.width() / 5);

        // Counting first lets each case require exactly one new call.
        const qsizetype before = phone->calls().size();
        ASSERT_TRUE(driver.tap(number));
        ASSERT_EQ(phone->calls().size(), before + 1);
        EXPECT_EQ(phone->calls().constLast().arguments, QStringList{c.dialled});
        // The tap dials at once, with no confirmation alert.
        EXPECT_TRUE(driver.topAlert() == std::nullopt);
    }
    // Unsetting here means later tests see the default number.
    qunsetenv("POLLMINT_CUSTOMER_SERVICE_NUMBER");
}

} // namespace

// For each of the five rows in section 1, the cell's icon must be loaded, and both the icon and
// the label must be fully visible.
TEST_F(MePage, EveryRowShowsItsIcon) {
    showPage();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        ui::TableViewCell* cell = page->tableView()->cellForRowAtIndexPath({1, row});
        ASSERT_TRUE(cell);
        ASSERT_FALSE(cell->imageView()->image().isNull());
        EXPECT_TRUE(support::showsWhole(driver, cell->imageView()));
        EXPECT_TRUE(support::showsWhole(driver, cell->textLabel()));
    }
}

TEST_F(MePage, FeedbackHintAndContactsShowWhole) {
    auto feed = std::make_shared<FeedViewController>();
    feed->setTitle(QStringLiteral("意见反馈"));
    driver.showInNavigation(feed);
    driver.settle();

    // The hint row: its tips picture, and the hint within the screen's width.
    const QString hint = QStringLiteral("工作日24小时内以系统消息形式回复您");
    // The hint is located by its text in a text field, whose left view must hold exactly one image
    // view.
    ui::TextField* field = driver.findTextField(hint);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->leftView());
    const auto pictures = field->leftView()->findChildren<ui::ImageView*>();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures.front()->image().isNull());
    EXPECT_TRUE(support::showsWhole(driver, pictures.front()));
    // textRectForBounds gives the text area in field coordinates; converting to nullptr gives
    // window coordinates.
    const ui::Rect text =
        field->convertRectToView(field->textRectForBounds(field->bounds()), nullptr);
    // The hint's width in the field's font must fit between the text area's x and its right edge,
    // and that edge must lie within 320 points.
    EXPECT_LE(text.x() + ui::sizeWithFont(hint, field->font()).width, text.maxX());
    EXPECT_LE(text.maxX(), 320);

    // The number is the default one, because the previous test unset the environment variable.
    for (const QString& shown :
         {QStringLiteral("联系客服"), QStringLiteral("service@pollmint.example"),
          QStringLiteral("400-800-1234")}) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_TRUE(support::showsWhole(driver, driver.findLabel(shown)));
    }
}
