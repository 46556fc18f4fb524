// Every screen a member reaches by tapping from the tab shell, and a visitor's from the start
// page, against the sandbox program with its demo data: each is reached by real taps, shows its
// title and what it loads, and is left again with its own way back, ending on where it started.
// With POLLMINT_SCREENS_DIR set, the screens that no other test pictures are saved there.
#include "account/LoginViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "community/CommentView.h"
#include "community/IWComposeViewController.h"
#include "community/IWComposeVivew.h"
#include "community/VoteChooseView.h"
#include "community/VoteDetailVC2.h"
#include "community/VoteHeaderView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Camera.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "rewards/PrizeTile.h"
#include "support/AnsweredActions.h"
#include "support/DemoSandbox.h"
#include "support/MemberWalk.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Demo replies come from another process and pages draw pictures: generous, never slept.
constexpr int kLoadTimeoutMs = 15000;

using support::answer;
using support::choose;
using support::named;
using support::row;
using support::segment;
using support::Tap;
using support::text;
using support::Way;

class TabWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.isRunning()) << sandbox.log().join(u'\n').toStdString();
        // What the launch sets up before its first screen.
        HUDView::installAsLoadingOverlay();
        AppScreens::registerAll();
        missingPictures().clear();
        previousHandler = qInstallMessageHandler(notePictureMisses);
        // As with scripts/run, the camera shows the scanner a code the sandbox knows.
        auto camera = std::make_shared<svc::ScriptedCamera>();
        camera->playStill(QImage(QStringLiteral(POLLMINT_SANDBOX_DIR "/data/demo-camera.png")));
        svc::Camera::install(camera);
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        const QStringList failed = sandbox.failedRequests();
        EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
        // Every picture a screen of the walk asked for is a resource.
        qInstallMessageHandler(previousHandler);
        EXPECT_EQ(missingPictures(), QStringList());
    }

    // The pictures the screens asked for that no resource answered, as the image loader logs
    // them (once each).
    static QStringList& missingPictures() {
        static QStringList names;
        return names;
    }
    static void notePictureMisses(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
        static const QString prefix = QStringLiteral("no resource picture named ");
        if (message.startsWith(prefix))
            missingPictures() << message.mid(prefix.size());
        if (previousHandler)
            previousHandler(type, context, message);
    }
    static inline QtMessageHandler previousHandler = nullptr;

    bool uncovered() const { return walker.uncovered(); }
    bool perform(const Tap& tap) const { return walker.perform(tap); }
    void comeBackTo(int target) const { walker.comeBackTo(target); }
    int depth() const { return walker.depth(); }
    // Walks one way from where the driver stands and back again, keeping its picture.
    void walk(const Way& way) const {
        walker.walk(way, [&] {
            if (!way.screenshot.isEmpty())
                keepScreenshot(way.screenshot);
        });
    }

    void keepScreenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("POLLMINT_SCREENS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        EXPECT_TRUE(driver.saveScreenshot(QDir(folder).filePath(name))) << name.toStdString();
    }

    SCTabBarButton* tabButton(int index) const {
        return shell->customTabBar()->buttons().at(index);
    }
    bool chooseTab(int index) {
        return driver.waitUntil([&] { return uncovered() && driver.tap(tabButton(index)); },
                                kLoadTimeoutMs) &&
               driver.waitUntil([&] { return uncovered() && shell->selectedIndex() == index; },
                                kLoadTimeoutMs);
    }

    // Opens the log-in screen titled `title` with `opener` and logs in as the demo member.
    void logIn(const Tap& opener, const QString& title) {
        ASSERT_TRUE(perform(opener));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.topController()->title() == title; }));
        auto login = std::dynamic_pointer_cast<LoginViewController>(driver.topController());
        ASSERT_TRUE(login);
        ASSERT_TRUE(driver.paste(login->PhoneTextField(), QStringLiteral("13800138000")));
        ASSERT_TRUE(driver.paste(login->PassWordTextField(), QStringLiteral("demo1234")));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
    }

    // The tab shell with the demo member logged in from the "我的" tab.
    void showShellLoggedIn() {
        shell =
            std::dynamic_pointer_cast<PMTabBarController>(driver.show(AppScreens::makeTabShell()));
        ASSERT_TRUE(shell);
        logIn(text("我的"), QStringLiteral("登录"));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return shell->presentedViewController() == nullptr && uncovered(); },
            kLoadTimeoutMs));
    }

    // The front screen is titled `title` and nothing covers it.
    bool showing(const QString& title) const {
        return driver.waitUntil(
            [&] { return uncovered() && driver.topController()->title() == title; },
            kLoadTimeoutMs);
    }
    bool seen(const QString& shown) const {
        return driver.waitUntil([&] { return driver.hasText(shown); }, kLoadTimeoutMs);
    }
    // How many requests of `action` the sandbox program answered with success.
    int requests(const QString& action) const {
        return int(sandbox.log().filter(QStringLiteral("POST %1 -> 200").arg(action)).size());
    }

    support::DemoSandbox sandbox;
    support::ScreenDriver driver;
    support::MemberWalk walker{driver, kLoadTimeoutMs};
    std::shared_ptr<PMTabBarController> shell;
};

TEST_F(TabWalk, AMemberReachesEveryScreenOfEachTabAndComesBackTakingScreenshots) {
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn());
    ASSERT_TRUE(Config::token());

    struct Tab {
        int index;
        QString root;
        std::vector<Way> ways;
    };
    const std::vector<Tab> tabs = {
        {0,
         "朗卡",
         {
             {{named("notificationIcon"), text("公告")}, "公告", "端午节兑奖安排", {}},
             {{named("notificationIcon"), text("公告"), row(0, 0)}, "端午节兑奖安排", {}, {}},
             {{named("notificationIcon"), text("通知")}, "通知", {}, {}},
             {{named("inviteIcon"), text("邀请")}, "邀请好友", "556", {}},
             {{text("邀请好友")}, "邀请好友", "556", {}},
             {{named("numLabel")}, "金币明细", {}, {}},
             {{text("活动中心")}, "活动中心", "智能手环新品试用", {}},
             {{text("活动中心"), named("toDetailBtn")}, "智能手环新品试用", {}, {}},
             {{text("活动中心"), text("历史记录")}, "", "蓝牙耳机体验", {}},
             {{text("讨论组")}, "讨论组", "夏季饮料口味讨论", {}},
             {{text("讨论组"), row(0, 0)}, "夏季饮料口味讨论", "早餐习惯调查", {}},
             // A topic's page and the follow-up page carry no title.
             {{text("讨论组"), row(0, 0), row(0, 0)}, "", "早餐习惯调查", {}},
             // A topic with a vote still open shows no comment bar: the third topic has none.
             {{text("讨论组"), row(0, 0), row(0, 2), text("写评论"), choose("图文回复")},
              "写评论",
              {},
              {}},
             {{text("讨论组"), row(0, 0), segment(1), row(0, 0)}, "", {}, {}},
         }},
        {1,
         "兑奖",
         {
             {{text("保温杯")}, "填写兑换信息", "保温杯", {}},
             {{text("10个Q币")}, "填写兑换信息", "10个Q币", "exchange-q-coins.png"},
             {{text("10元话费")}, "填写兑换信息", "10元话费", "exchange-phone-credit.png"},
             {{text("10元话费"), named("changeButton"), answer("确认")},
              "更换手机号码",
              "13800138000",
              {}},
             {{text("电影兑换券")}, "填写兑换信息", "电影兑换券", "exchange-gift.png"},
             {{text("电影兑换券"), named("changeButton"), answer("确认")}, "验证邮箱", {}, {}},
             {{text("支付宝现金10元")}, "填写兑换信息", "支付宝现金10元", "exchange-alipay.png"},
             {{segment(1)}, "兑奖", {}, {}},
             {{segment(0)}, "兑奖", "保温杯", {}},
         }},
        {2,
         "问卷",
         {
             {{segment(0)}, "问卷", "2024年春季网购习惯调查", "questionnaires-mobile.png"},
             {{row(0, 0)}, "2024年春季网购习惯调查", {}, {}},
             {{segment(1)},
              "问卷",
              "新能源汽车购车意向调查（需电脑作答）",
              "questionnaires-pc.png"},
             // The scanner reads the camera's code at once and closes; the web site's log-in
             // is then confirmed on a screen of its own.
             {{text("扫一扫")}, "", "网页版登录确认", {}},
             {{segment(2)}, "问卷", "手机游戏消费习惯调查", "questionnaires-history.png"},
             {{segment(0)}, "问卷", {}, {}},
         }},
        {3,
         "我的",
         {
             {{row(0, 0)}, "个人中心", "13800138000", {}},
             {{row(0, 0), row(0, 0)}, "头像", {}, {}},
             {{row(0, 0), row(0, 1)}, "修改昵称", {}, {}},
             {{row(0, 0), row(0, 2)}, "手机号码", {}, {}},
             {{row(0, 0), row(0, 3)}, "绑定邮箱", {}, {}},
             {{row(0, 0), row(2, 0)}, "修改密码", {}, {}},
             {{row(1, 0)}, "个人资料", "女", "personal-details.png"},
             {{row(1, 1)}, "兑换信息", "上海市浦东新区演示路100号", "exchange-information.png"},
             {{row(1, 2)}, "邀请好友", "556", {}},
             {{row(1, 2), named("BtnFornumOfInvitedFriends")}, "已邀请人数", "小鱼儿", {}},
             {{row(1, 2), named("BtnFornumOfGoldCoinFromFriends")},
              "邀请金币奖励明细",
              "小鱼儿",
              {}},
             {{row(1, 3)}, "系统设置", {}, {}},
             {{row(1, 3), row(2, 0)}, "关于朗卡", {}, "about.png"},
             {{row(1, 4)}, "意见反馈", "400-800-1234", {}},
         }},
    };
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.root.toStdString());
        ASSERT_TRUE(chooseTab(tab.index));
        ASSERT_EQ(driver.navigationTitles(), QStringList{tab.root});
        for (const Way& way : tab.ways)
            walk(way);
    }
}

TEST_F(TabWalk, AVisitorReachesLogInAndSignUpThenLogsInFromTheStartPageTakingScreenshots) {
    shell = std::dynamic_pointer_cast<PMTabBarController>(driver.show(AppScreens::makeTabShell()));
    ASSERT_TRUE(shell);
    const std::vector<Way> fromTheShell = {
        {{text("我的")}, "登录", {}, "login.png"},
        {{text("问卷")}, "登录", {}, {}},
        {{text("我的"), text("马上注册")}, "注册", {}, {}},
        {{text("我的"), text("马上注册"), text("注册即同意《朗卡用户协议》")},
         "朗卡用户协议",
         {},
         {}},
        {{text("我的"), text("忘记密码？")}, "忘记密码", {}, {}},
    };
    for (const Way& way : fromTheShell)
        walk(way);
    EXPECT_EQ(shell->selectedIndex(), 0);

    auto start = ScreenRoutes::makeFirstPageViewController();
    driver.showInNavigation(start);
    const std::vector<Way> fromTheStartPage = {
        {{text("注册")}, "注册", {}, {}},
        {{text("登录")}, "直接登录", {}, {}},
        {{text("登录"), text("马上注册")}, "注册", {}, {}},
        {{text("登录"), text("忘记密码？")}, "忘记密码", {}, {}},
    };
    for (const Way& way : fromTheStartPage)
        walk(way);
    EXPECT_EQ(driver.topController(), start);

    // The main road: the demo account logs in and the tab shell becomes the root.
    logIn(text("登录"), QStringLiteral("直接登录"));
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            return std::dynamic_pointer_cast<PMTabBarController>(
                       driver.window()->rootViewController()) != nullptr;
        },
        kLoadTimeoutMs));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"朗卡"}; }));
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("邀请好友")); },
                                 kLoadTimeoutMs))
        << "the member's home page";
    // The log-in's own "myHome" outlives its screen; it has its answer before the test ends.
    EXPECT_TRUE(driver.waitUntil(
        [] {
            return ns::UserDefaults::standardUserDefaults()
                .stringForKey(keys::activity_num)
                .has_value();
        },
        kLoadTimeoutMs));
}

} // namespace

TEST_F(TabWalk, AMemberExchangesAPrizeOfEachKindChangesTheAvatarFromTheAlbumAndLogsOut) {
    support::fillAlbum();
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn());

    // One prize of each kind; each exchange takes its coins and shows in the history.
    support::AnsweredActions answered;
    qsizetype cataloguePages = 0;
    ASSERT_TRUE(chooseTab(1));
    const QStringList prizes = {
        "10个Q币", "10元话费", "电影兑换券", "支付宝现金10元", "支付宝现金200元（实名）", "保温杯"};
    for (const QString& prize : prizes) {
        SCOPED_TRACE(prize.toStdString());
        const int before = requests("exchange");
        // A tile shows the first characters of a long title.
        const QString tileTitle = PrizeTile::shownTitle(prize);
        // The catalogue loads its prizes each time it shows (the tab chosen, the form closed),
        // and a tile is found and placed only once that page came: on a loaded machine the tab
        // shows, uncovered and empty, before it has, and scrolling the empty catalogue leaves
        // the tiles out of sight once they come.
        ASSERT_TRUE(driver.waitUntil(
            [&] { return answered.count(QStringLiteral("getPrizeList")) > cataloguePages; },
            kLoadTimeoutMs));
        cataloguePages = answered.count(QStringLiteral("getPrizeList"));
        // A tile below the first screen is scrolled to (its cell exists only once shown).
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.findAll<ui::CollectionView>().empty(); },
                                     kLoadTimeoutMs));
        ui::CollectionView* catalogue = driver.findAll<ui::CollectionView>().front();
        catalogue->setContentOffset({0, 0});
        driver.settle();
        for (int step = 0; step < 20 && !driver.hasText(tileTitle); ++step) {
            catalogue->setContentOffset({0, catalogue->contentOffset().y + 150});
            driver.settle();
        }
        if (ui::View* tile = driver.findText(tileTitle)) {
            // In the middle of the catalogue, clear of the bars above and below.
            const ui::Rect r = tile->convertRectToView(tile->bounds(), catalogue);
            const double middle = r.midY() - catalogue->bounds().height() / 2;
            const double bottom = catalogue->contentSize().height - catalogue->bounds().height();
            catalogue->setContentOffset({0, std::max(0.0, std::min(middle, bottom))});
        }
        driver.settle();
        ASSERT_TRUE(perform({Tap::On::Text, tileTitle}));
        ASSERT_TRUE(showing(QStringLiteral("填写兑换信息")));
        ASSERT_TRUE(perform(text("确认兑换")));
        ASSERT_TRUE(perform(answer("确定")));
        ASSERT_TRUE(
            driver.waitUntil([&] { return requests("exchange") > before; }, kLoadTimeoutMs));
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"))
            << driver.topAlert()->message.toStdString();
        ASSERT_TRUE(perform(answer("确认")));
        ASSERT_TRUE(showing(QStringLiteral("兑奖")));
    }
    ASSERT_TRUE(perform(segment(1)));
    EXPECT_TRUE(seen(prizes.constLast()));
    ASSERT_TRUE(perform(segment(0)));
    // 3400 coins less 100, 100, 400, 100, 2000 and 600: the home page shows what is left.
    ASSERT_TRUE(chooseTab(0));
    EXPECT_TRUE(driver.waitUntil(
        [&] {
            auto* coins = dynamic_cast<ui::Label*>(driver.findByObjectName("numLabel"));
            return coins && coins->text() == QStringLiteral("100");
        },
        kLoadTimeoutMs));
    // The avatar from the album; opening the profile afterwards keeps it.
    ASSERT_TRUE(chooseTab(3));
    for (const Tap& tap :
         {row(0, 0), row(0, 0), text("从相册选择"), named("sea.jpg"), text("保存")})
        ASSERT_TRUE(perform(tap));
    ASSERT_TRUE(driver.waitUntil([&] { return requests("updateAvatar") == 1; }, kLoadTimeoutMs));
    const auto avatar = [] {
        return ns::UserDefaults::standardUserDefaults()
            .stringForKey(keys::hostAvatar)
            .value_or(QString());
    };
    ASSERT_TRUE(driver.waitUntil([&] { return avatar() != "5f4dcc3b5aa765d61d8327deb882cf99.jpg"; },
                                 kLoadTimeoutMs));
    const QString changed = avatar();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("更新头像成功"));
    ASSERT_TRUE(perform(answer("确认")));
    comeBackTo(0);
    walk({{row(1, 0)}, "个人资料", "女", {}});
    EXPECT_EQ(avatar(), changed);

    // Log out: the start page follows and the token is gone.
    ASSERT_TRUE(perform(text("退出登录")));
    ASSERT_TRUE(perform(answer("确认")));
    EXPECT_TRUE(driver.waitUntil([&] { return !Config::token(); }, kLoadTimeoutMs));
}

TEST_F(TabWalk, AMemberRepliesWithPhotosAnswersTheFollowUpVotesAndBindsAndUnbindsAPlatform) {
    support::fillAlbum();
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn());
    // Writes `words` in the composer shown and sends them.
    auto compose = [&](const QString& words) {
        auto composer = std::dynamic_pointer_cast<IWComposeViewController>(driver.topController());
        ASSERT_TRUE(composer);
        ASSERT_TRUE(driver.type(composer->tv(), words));
        ASSERT_TRUE(perform(text("发布")));
        ASSERT_TRUE(driver.waitUntil(
            [&] {
                return uncovered() &&
                       !std::dynamic_pointer_cast<IWComposeViewController>(driver.topController());
            },
            kLoadTimeoutMs));
    };

    // A reply with two photos from the album on a topic of the first group (31).
    ASSERT_TRUE(chooseTab(0));
    for (const Tap& tap : {text("讨论组"), row(0, 0)})
        ASSERT_TRUE(perform(tap));
    ASSERT_TRUE(showing(QStringLiteral("夏季饮料口味讨论")));
    const int group = depth();
    for (const Tap& tap :
         {row(0, 2), text("写评论"), choose("图文回复"), named("composeAddMedia"), choose("相册"),
          named("sea.jpg"), named("field.jpg"), named("albumDone")})
        ASSERT_TRUE(perform(tap));
    ASSERT_TRUE(showing(QStringLiteral("写评论")));
    const QString reply = QStringLiteral("最近买了一台咖啡机很好用");
    ASSERT_NO_FATAL_FAILURE(compose(reply));
    EXPECT_TRUE(driver.waitUntil(
        [&] { return requests("bbsUpload") == 1 && requests("bbsReply") == 1; }, kLoadTimeoutMs));
    EXPECT_TRUE(seen(reply)) << "the topic page shows the new reply";
    comeBackTo(group);

    // The host's follow-up question, answered from the group's list of them.
    ASSERT_TRUE(perform(segment(1)));
    ASSERT_TRUE(perform(row(0, 0)));
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            for (CommentView* view : driver.findAll<CommentView>())
                if (view->comment().is_host && driver.tap(view->views().replyBtn))
                    return true;
            return false;
        },
        kLoadTimeoutMs));
    ASSERT_TRUE(perform(choose("图文回复")));
    const QString answer = QStringLiteral("早餐一般喝豆浆");
    ASSERT_NO_FATAL_FAILURE(compose(answer));
    EXPECT_TRUE(driver.waitUntil([&] { return requests("bbsReply") == 2; }, kLoadTimeoutMs));
    EXPECT_TRUE(seen(answer)) << "the thread shows the answer";
    comeBackTo(group);

    // A vote on the open poll of the first topic: the topic comes back with the results.
    ASSERT_TRUE(perform(segment(0)));
    ASSERT_TRUE(perform(row(0, 0)));
    std::shared_ptr<VoteDetailVC2> topic;
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            topic = std::dynamic_pointer_cast<VoteDetailVC2>(driver.topController());
            return topic && uncovered() && topic->voteHeaderView() &&
                   !topic->voteHeaderView()->voteChooseView()->isHidden();
        },
        kLoadTimeoutMs));
    // The page scrolls to what is tapped: the first option, then the button under the options.
    auto reveal = [&](ui::View* view) {
        ui::ScrollView* page = topic->scrollView();
        const ui::Rect r = view->convertRectToView(view->bounds(), page);
        const double bottom = page->contentSize().height - page->bounds().height();
        const double y = std::max(0.0, std::min(r.maxY() + 20 - page->bounds().height(), bottom));
        page->setContentOffset({0, std::min(y, r.minY())});
        driver.settle();
        return driver.tap(view);
    };
    ASSERT_TRUE(reveal(topic->voteHeaderView()->voteChooseView()->rowAt(0)->viewWithTag(
        VoteChooseView::RowButtonTag)));
    ASSERT_TRUE(reveal(topic->voteHeaderView()->voteBtn()));
    EXPECT_TRUE(driver.waitUntil(
        [&] {
            bool voted = false;
            for (const QString& line : sandbox.log()) {
                if (line.contains(QStringLiteral("POST bbsVote -> 200")))
                    voted = true;
                else if (voted && line.contains(QStringLiteral("POST getTopicDetail -> 200")))
                    return true;
            }
            return false;
        },
        kLoadTimeoutMs));
    comeBackTo(0);

    // A platform account bound through its log-in sheet, then unbound.
    ASSERT_TRUE(chooseTab(3));
    ASSERT_TRUE(perform(row(0, 0)));
    ASSERT_TRUE(showing(QStringLiteral("个人中心")));
    ASSERT_TRUE(perform(row(1, 0)));
    ASSERT_TRUE(perform(text("使用演示账号登录")));
    ASSERT_TRUE(driver.waitUntil([&] { return requests("snsCallback") == 1; }, kLoadTimeoutMs));
    ASSERT_TRUE(seen(QStringLiteral("取消绑定")));
    ASSERT_TRUE(perform(row(1, 0)));
    EXPECT_TRUE(driver.waitUntil(
        [&] {
            return requests("snsUnbind") == 1 && uncovered() &&
                   !driver.hasText(QStringLiteral("取消绑定"));
        },
        kLoadTimeoutMs));
    comeBackTo(0);
}

namespace {

// The screens that hold a web view, read from the sources: each file that makes a web view, and
// for a view that holds one, each file that makes that view, until the files are screens. Paths
// relative to src.
QSet<QString> screensHoldingAWebView() {
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    QHash<QString, QString> sources; // path -> text
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = src.relativeFilePath(path);
        if (file.startsWith(QLatin1String("platform/")))
            continue; // the web view itself and the kit around it
        QFile source(path);
        if (source.open(QIODevice::ReadOnly))
            sources.insert(file, QString::fromUtf8(source.readAll()));
    }
    QSet<QString> screens;
    QStringList made = {QStringLiteral("ui::WebView")};
    QSet<QString> seen;
    while (!made.isEmpty()) {
        const QString type = made.takeFirst();
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
            if (!it.value().contains(QStringLiteral("new %1(").arg(type)))
                continue;
            const QString file = it.key();
            const QString header =
                QString(file).replace(QStringLiteral(".cpp"), QStringLiteral(".h"));
            const QString owner = QFileInfo(file).baseName();
            if (sources.value(header).contains(QStringLiteral("public BaseViewController")))
                screens.insert(file);
            else if (!seen.contains(owner)) {
                seen.insert(owner);
                made << owner;
            }
        }
    }
    return screens;
}

} // namespace

// A screen that holds a web view is freed with everything it made once the member has left it
// and the loop has turned: nothing keeps the screen, its views, its web views' pages or the
// engine's drawing surfaces of them (each kept a picture of the page) after its pop.
TEST_F(TabWalk, EveryWebScreenIsFreedWithItsWebViewsOnceLeft) {
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn());
    struct WebScreen {
        QString source; // the screen's file under src
        int tab;
        Way way;
    };
    const std::vector<WebScreen> screens = {
        {"home/SurveyPageController.cpp",
         2,
         {{segment(0), row(0, 0)}, "2024年春季网购习惯调查", {}, {}}},
        {"personal/AnnounceMentDetailVC.cpp",
         0,
         {{named("notificationIcon"), text("公告"), row(0, 0)}, "端午节兑奖安排", {}, {}}},
        {"community/VoteDetailVC2.cpp",
         0,
         {{text("讨论组"), row(0, 0), row(0, 0)}, "", "早餐习惯调查", {}}},
        {"community/IWComposeViewController.cpp",
         0,
         {{text("讨论组"), row(0, 0), row(0, 2), text("写评论"), choose("图文回复")},
          "写评论",
          {},
          {}}},
    };
    QSet<QString> covered;
    for (const WebScreen& screen : screens)
        covered.insert(screen.source);
    EXPECT_EQ(covered, screensHoldingAWebView());

    for (const WebScreen& screen : screens) {
        SCOPED_TRACE(screen.source.toStdString());
        ASSERT_TRUE(chooseTab(screen.tab));
        std::weak_ptr<ui::ViewController> left;
        // Every object under the screen's root view, the web engine's own included.
        std::vector<QPointer<QObject>> made;
        walker.walk(screen.way, [&] {
            left = driver.topController();
            std::vector<ui::WebView*> webViews;
            // Every web view of the screen has shown its page.
            ASSERT_TRUE(driver.waitUntil(
                [&] {
                    webViews = driver.findAll<ui::WebView>();
                    return !webViews.empty() &&
                           std::none_of(webViews.begin(), webViews.end(),
                                        [](ui::WebView* web) { return web->isLoading(); });
                },
                kLoadTimeoutMs));
            ui::View* root = driver.topController()->view();
            made.emplace_back(root);
            for (QObject* part : root->findChildren<QObject*>())
                made.emplace_back(part);
        });
        const auto kept = [&] {
            QStringList names;
            for (const QPointer<QObject>& object : made)
                if (object)
                    names << QString::fromLatin1(object->metaObject()->className());
            return names;
        };
        EXPECT_TRUE(
            driver.waitUntil([&] { return left.expired() && kept().isEmpty(); }, kLoadTimeoutMs))
            << "screen kept: " << !left.expired() << "; kept: " << kept().join(u' ').toStdString();
    }
}
