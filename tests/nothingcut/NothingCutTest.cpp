// Every screen a member reaches, for both demo members and a visitor, against the sandbox
// program with its demo data and in the app's own look: no view reaches past the view that holds
// it (the layer would cut it there) and no label cuts its text.
#include "account/LoginViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/HUDView.h"
#include "community/IWComposePhotosView.h"
#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/services/Camera.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/DemoSandbox.h"
#include "support/MemberWalk.h"
#include "support/Overflowing.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

namespace {

// What the check finds on a small tree of its own: the faults it names and the forms it leaves.
TEST(OverflowingViews, NamesViewsPastTheirSuperviewAndLabelsThatCutTheirText) {
    ui::View root({0, 0, 200, 200});
    auto* inside = new ui::View({10, 10, 80, 80});
    root.addSubview(inside);
    auto* past = new ui::View({50, 90, 20, 20});
    past->setObjectName(QStringLiteral("past"));
    inside->addSubview(past);
    // A line taller than its frame draws past it: inside here, past the bottom there.
    auto* tallLine = new ui::Label({0, 30, 80, 4});
    tallLine->setText(QStringLiteral("扫一扫"));
    inside->addSubview(tallLine);
    // The frame alone fits, ending exactly at 76 + 4 = 80, the bottom of "inside". The view is
    // listed only because its drawn line reaches below 80, so the check measures the text and not
    // just the frame.
    auto* lowLine = new ui::Label({0, 76, 80, 4});
    lowLine->setText(QStringLiteral("扫一扫"));
    inside->addSubview(lowLine);
    // A frame a point past the edge loses nothing while its glyphs stay inside, unless the label
    // fills its frame with a colour.
    auto* clearFrame = new ui::Label({0, 62, 40, 19});
    // Both of these labels end at 62 + 19 = 81, one point below "inside". Of the two, only the
    // second is expected in the list, and it differs only in its white background.
    clearFrame->setText(QStringLiteral("扫一扫"));
    clearFrame->setFont(ui::Font::systemFontOfSize(13));
    inside->addSubview(clearFrame);
    auto* filledFrame = new ui::Label({40, 62, 40, 19});
    filledFrame->setText(QStringLiteral("扫一扫"));
    filledFrame->setFont(ui::Font::systemFontOfSize(13));
    filledFrame->setBackgroundColor(ui::Color::whiteColor());
    inside->addSubview(filledFrame);
    // A picture past the edge only where it is transparent loses nothing.
    QImage arrow(20, 20, QImage::Format_ARGB32);
    // Columns 0 to 5 stay transparent and columns 6 to 19 are black. At x = -5 the five columns
    // left of the superview, 0 to 4, are all transparent.
    arrow.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 6; x < 20; ++x)
            arrow.setPixelColor(x, y, Qt::black);
    auto* clearEdge = new ui::ImageView({-5, 0, 20, 20});
    clearEdge->setImage(ui::Image(arrow));
    inside->addSubview(clearEdge);
    auto* solidEdge = new ui::ImageView({-5, 20, 20, 20});
    // Only the black columns 6 to 19 are kept, then stretched back to 20 by 20. The image is
    // opaque everywhere, so its five leftmost columns are drawn past x = 0.
    solidEdge->setImage(ui::Image(arrow.copy(6, 0, 14, 20).scaled(20, 20)));
    solidEdge->setObjectName(QStringLiteral("solidEdge"));
    inside->addSubview(solidEdge);
    auto* cut = new ui::Label({0, 0, 30, 30});
    // A long single text in a 30 by 30 frame is expected under a different message, "cuts its
    // text", not as reaching past its superview.
    cut->setText(QStringLiteral("兑换奖品时，会自动绑定相关信息"));
    inside->addSubview(cut);
    auto* twoLines = new ui::Label({0, 40, 80, 20});
    twoLines->setText(QStringLiteral("点击二维码\n保存二维码图片"));
    // Zero allows any number of lines. The expected cut therefore comes from the height: the two
    // lines are expected not to fit in 20 points.
    twoLines->setNumberOfLines(0);
    inside->addSubview(twoLines);
    // Past the screen's edge nothing is seen, cut or not; on the screen a cut is a cut.
    auto* edge = new ui::View({150, 150, 50, 40});
    // "edge" covers 150 to 200 across and 150 to 190 down on the 200-point root.
    root.addSubview(edge);
    auto* offScreen = new ui::View({10, 0, 50, 10});
    offScreen->setObjectName(QStringLiteral("offScreen"));
    // On the root this view covers x 160 to 210. The part past its superview's right side also
    // lies past the screen, so nothing is expected for it.
    edge->addSubview(offScreen);
    auto* onScreen = new ui::View({10, 30, 30, 20});
    onScreen->setObjectName(QStringLiteral("onScreen"));
    // This view covers y 30 to 50 inside a 40-point-high superview, ten points past its bottom. On
    // the root that is y 180 to 200, still on screen, so it is listed.
    edge->addSubview(onScreen);
    // Left alone: a scroll view's content, a clipping superview's subviews, hidden views.
    auto* scroll = new ui::ScrollView({0, 0, 50, 50});
    // The content is 500 points tall in a 50-point scroll view. This view, the clipping view's
    // subview and the hidden view are kept out of the seven expected messages.
    scroll->addSubview(new ui::View({0, 0, 50, 500}));
    root.addSubview(scroll);
    auto* clipping = new ui::View({0, 0, 50, 50});
    clipping->setClipsToBounds(true);
    clipping->addSubview(new ui::View({-10, -10, 100, 100}));
    root.addSubview(clipping);
    auto* hidden = new ui::View({-50, 0, 10, 10});
    hidden->setHidden(true);
    root.addSubview(hidden);
    root.show();

    // Each message names a view by its quoted text, by its object name in single quotes, or by its
    // class, followed by its frame. The expected pieces below rely on these forms.
    const QStringList found = support::overflowingViews(&root);
    // Each pair holds a piece of a message and whether it must occur. Pieces marked false stop
    // before the superview's bounds, so they catch any report about that view.
    const std::vector<std::pair<const char*, bool>> expected = {
        {"'past' {50,90,20,20} reaches past its superview {0,0,80,80}", true},
        {"ui::ImageView {-5,0,20,20} reaches past", false},
        {"'solidEdge' {-5,20,20,20} reaches past its superview", true},
        {"\"扫一扫\" {0,30,80,4} reaches past", false},
        {"\"扫一扫\" {0,76,80,4} reaches past its superview", true},
        {"\"扫一扫\" {0,62,40,19} reaches past", false},
        {"\"扫一扫\" {40,62,40,19} reaches past its superview", true},
        {"'offScreen' {10,0,50,10} reaches past", false},
        {"'onScreen' {10,30,30,20} reaches past its superview {0,0,50,40}", true},
        {"\"兑换奖品时，会自动绑定相关信息\" {0,0,30,30} cuts its text", true},
        {"\"点击二维码\n保存二维码图片\" {0,40,80,20} cuts its text", true},
    };
    for (const auto& [line, listed] : expected) {
        const QString want = QString::fromUtf8(line);
        // filter keeps every message that contains the piece. A listed view must therefore be
        // reported exactly once, and an unlisted one not at all.
        EXPECT_EQ(found.filter(want).size(), listed ? 1 : 0) << line << "\n"
                                                             << found.join(u'\n').toStdString();
    }
    // Seven is the number of pieces marked true. The count also proves that the root, the scroll
    // content, the clipped subview and the hidden view give no message.
    EXPECT_EQ(found.size(), 7) << found.join(u'\n').toStdString();
}

using support::answer;
using support::choose;
using support::named;
using support::row;
using support::segment;
using support::text;
using support::Way;

// Milliseconds allowed for loads. It is handed to the walker and to the waits for the shell and
// the tabs.
constexpr int kLoadTimeoutMs = 15000;

class NothingCut : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test here drives the demo sandbox. When the sandbox is not running, its log is
        // printed so the failure shows the cause.
        ASSERT_TRUE(sandbox.isRunning()) << sandbox.log().join(u'\n').toStdString();
        HUDView::installAsLoadingOverlay();
        AppScreens::registerAll();
        // The scripted camera returns the demo still, and the album is filled, before any screen
        // opens. Ways that take a photo or pick named pictures from the album then find them.
        auto camera = std::make_shared<svc::ScriptedCamera>();
        camera->playStill(QImage(QStringLiteral(POLLMINT_SANDBOX_DIR "/data/demo-camera.png")));
        svc::Camera::install(camera);
        support::fillAlbum();
    }
    // Clearing the root empties the shared window, so the next test starts with none of this
    // test's screens.
    void TearDown() override { driver.setRoot(nullptr); }

    // The screen as the member sees it once everything it loads has been laid out.
    void expectNothingCut() const {
        // settle lets pending loads and layout finish first, so the check sees final frames. The
        // check runs over the whole app window, not one screen's view.
        driver.settle();
        const QStringList found = support::overflowingViews(&ui::AppWindow::shared());
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
    // For each way, the walker reaches the screen and runs the callback there. The screen is
    // checked before photos are taken off, so a composer is checked with its photos in place.
    void walkAll(const std::vector<Way>& ways) const {
        for (const Way& way : ways)
            walker.walk(way, [&] {
                expectNothingCut();
                dropComposedPhotos();
            });
    }
    // A composer the way gave photos takes them off again, so that it closes without asking.
    void dropComposedPhotos() const {
        // The last delete button is tapped while any remain, so the list shrinks by one each pass.
        // A failed tap ends the helper through the assertion instead of looping forever.
        for (IWComposePhotosView* strip : driver.findAll<IWComposePhotosView>())
            while (!strip->deleteBtnsArryM().empty())
                ASSERT_TRUE(driver.tap(strip->deleteBtnsArryM().back()));
    }

    // Opens the log-in screen titled `title` with `opener` and logs in with the account.
    void logIn(const support::Tap& opener, const QString& title, const QString& account) {
        // The title wait makes sure the log-in screen is on top before the top controller is cast
        // to LoginViewController.
        ASSERT_TRUE(walker.perform(opener));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.topController()->title() == title; }));
        auto login = std::dynamic_pointer_cast<LoginViewController>(driver.topController());
        ASSERT_TRUE(login);
        // Both demo accounts share one password, and each field is filled with a single paste.
        ASSERT_TRUE(driver.paste(login->PhoneTextField(), account));
        ASSERT_TRUE(driver.paste(login->PassWordTextField(), QStringLiteral("demo1234")));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
    }

    void showShellLoggedIn(const QString& account) {
        shell =
            std::dynamic_pointer_cast<PMTabBarController>(driver.show(AppScreens::makeTabShell()));
        ASSERT_TRUE(shell);
        logIn(text("我的"), QStringLiteral("登录"), account);
        // The member counts as logged in once the log-in screen is dismissed and the walker
        // reports nothing covering the shell, allowing up to kLoadTimeoutMs.
        ASSERT_TRUE(driver.waitUntil(
            [&] { return shell->presentedViewController() == nullptr && walker.uncovered(); },
            kLoadTimeoutMs));
    }

    bool chooseTab(int index) {
        // index is a position among the custom tab bar's buttons; for example, 3 is the fourth
        // button.
        SCTabBarButton* button = shell->customTabBar()->buttons().at(index);
        // The first wait retries the tap until the screen is uncovered and the tap lands. The
        // second waits until the shell has really switched. The result is false if either wait
        // times out.
        return driver.waitUntil([&] { return walker.uncovered() && driver.tap(button); },
                                kLoadTimeoutMs) &&
               driver.waitUntil(
                   [&] { return walker.uncovered() && shell->selectedIndex() == index; },
                   kLoadTimeoutMs);
    }

    // Members are built in declaration order, and walker takes driver, so driver must stay
    // declared before walker.
    support::DemoSandbox sandbox;
    support::ScreenDriver driver;
    support::MemberWalk walker{driver, kLoadTimeoutMs};
    // Set by showShellLoggedIn or by the visitor test; chooseTab reads it to find the tab bar.
    std::shared_ptr<PMTabBarController> shell;
};

// The screens of each tab, the tab's own first.
struct Tab {
    // index picks the tab through chooseTab. Each way holds the taps to perform from that tab, the
    // title of the screen reached and, where given, a text that screen shows.
    int index;
    std::vector<Way> ways;
};

// A function-local static is built on first call rather than at static initialisation. The suite
// instantiation below keeps its address, which stays valid for the whole run.
const std::vector<Tab>& screensOfEveryMember() {
    static const std::vector<Tab> tabs = {
        {0,
         {
             {{}, "朗卡", "邀请好友", {}},
             {{named("notificationIcon"), text("公告")}, "公告", "端午节兑奖安排", {}},
             {{named("notificationIcon"), text("通知")}, "通知", {}, {}},
             {{named("inviteIcon"), text("邀请")}, "邀请好友", "556", {}},
             {{text("邀请好友"), named("BtnFornumOfInvitedFriends")}, "已邀请人数", "小鱼儿", {}},
             {{text("邀请好友"), named("BtnFornumOfGoldCoinFromFriends")},
              "邀请金币奖励明细",
              "小鱼儿",
              {}},
             {{named("numLabel")}, "金币明细", {}, {}},
             {{text("活动中心")}, "活动中心", {}, {}},
             {{text("活动中心"), text("历史记录")}, "", {}, {}},
             {{text("讨论组")}, "讨论组", {}, {}},
         }},
        {1,
         {
             {{}, "兑奖", "保温杯", {}},
             {{segment(1)}, "兑奖", {}, {}},
             {{segment(0)}, "兑奖", "保温杯", {}},
         }},
        {3,
         {
             {{}, "我的", {}, {}},
             {{row(0, 0)}, "个人中心", {}, {}},
             {{row(0, 0), row(0, 0)}, "头像", {}, {}},
             {{row(0, 0), row(0, 1)}, "修改昵称", {}, {}},
             {{row(0, 0), row(0, 2)}, "手机号码", {}, {}},
             {{row(0, 0), row(0, 3)}, "绑定邮箱", {}, {}},
             {{row(0, 0), row(2, 0)}, "修改密码", {}, {}},
             {{row(1, 0)}, "个人资料", {}, {}},
             {{row(1, 1)}, "兑换信息", {}, {}},
             {{row(1, 3)}, "系统设置", {}, {}},
             {{row(1, 3), row(2, 0)}, "关于朗卡", {}, {}},
             {{row(1, 4)}, "意见反馈", "400-800-1234", {}},
         }},
    };
    return tabs;
}

// The screens only the first demo member reaches: the exchange forms its coins open, its
// groups, topics and questionnaires.
const std::vector<Tab>& screensOfTheFirstMember() {
    // Taps within a way run in order, so later ways go deeper. The composer way with album
    // pictures leaves photos that dropComposedPhotos takes off after the check.
    static const std::vector<Tab> tabs = {
        {1,
         {
             {{text("保温杯")}, "填写兑换信息", "保温杯", {}},
             {{text("10个Q币")}, "填写兑换信息", "10个Q币", {}},
             {{text("10元话费")}, "填写兑换信息", "10元话费", {}},
             {{text("10元话费"), named("changeButton"), answer("确认")}, "更换手机号码", {}, {}},
             {{text("电影兑换券")}, "填写兑换信息", "电影兑换券", {}},
             {{text("电影兑换券"), named("changeButton"), answer("确认")}, "验证邮箱", {}, {}},
             {{text("支付宝现金10元")}, "填写兑换信息", "支付宝现金10元", {}},
         }},
        {0,
         {
             {{named("notificationIcon"), text("公告"), row(0, 0)}, "端午节兑奖安排", {}, {}},
             {{text("活动中心")}, "活动中心", "智能手环新品试用", {}},
             {{text("活动中心"), named("toDetailBtn")}, "智能手环新品试用", {}, {}},
             {{text("讨论组"), row(0, 0)}, "夏季饮料口味讨论", "早餐习惯调查", {}},
             {{text("讨论组"), row(0, 0), row(0, 0)}, "", "早餐习惯调查", {}},
             {{text("讨论组"), row(0, 0), row(0, 2), text("写评论"), choose("图文回复")},
              "写评论",
              {},
              {}},
             {{text("讨论组"), row(0, 0), row(0, 2), text("写评论"), choose("图文回复"),
               named("composeAddMedia"), choose("相册"), named("sea.jpg"), named("field.jpg"),
               named("albumDone")},
              "写评论",
              {},
              {}},
             {{text("讨论组"), row(0, 0), segment(1)}, "夏季饮料口味讨论", {}, {}},
             {{text("讨论组"), row(0, 0), segment(1), row(0, 0)}, "", "如果减少盐的用量，你会更喜欢吗？", {}},
         }},
        {2,
         {
             {{segment(0)}, "问卷", "2024年春季网购习惯调查", {}},
             {{segment(1)}, "问卷", "新能源汽车购车意向调查（需电脑作答）", {}},
             {{text("扫一扫")}, "", "网页版登录确认", {}},
             {{segment(2)}, "问卷", "手机游戏消费习惯调查", {}},
             {{segment(0)}, "问卷", {}, {}},
         }},
    };
    return tabs;
}

// The second member's questionnaire asks for its profile first and opens it.
const std::vector<Tab>& screensOfTheSecondMember() {
    // Walked only for the second member, after the shared list. Answering the prompt with 确认 opens
    // the profile screen.
    static const std::vector<Tab> tabs = {
        {2, {{{segment(0), row(0, 0), answer("确认")}, "个人资料", {}, {}}}},
    };
    return tabs;
}

// account is pasted into the log-in phone field. screens holds the tab lists, walked in the order
// given.
struct Member {
    const char* account;
    std::vector<const std::vector<Tab>*> screens;
};

// Adds a Member parameter to the NothingCut fixture.
class NothingCutForAMember : public NothingCut, public ::testing::WithParamInterface<Member> {};

TEST_P(NothingCutForAMember, OnEveryScreenItReaches) {
    // An assertion inside the helper returns only from the helper. ASSERT_NO_FATAL_FAILURE makes
    // it stop this test as well.
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn(QString::fromLatin1(GetParam().account)));
    for (const std::vector<Tab>* tabs : GetParam().screens)
        for (const Tab& tab : *tabs) {
            // A tab is chosen again before each Tab entry, so a later list can come back to a tab
            // an earlier list already walked.
            ASSERT_TRUE(chooseTab(tab.index));
            walkAll(tab.ways);
        }
}

// Names the two instances by position, First and Second, instead of by account.
INSTANTIATE_TEST_SUITE_P(
    DemoMembers, NothingCutForAMember,
    ::testing::Values(Member{"13800138000", {&screensOfEveryMember(), &screensOfTheFirstMember()}},
                      Member{"13900139000",
                             {&screensOfEveryMember(), &screensOfTheSecondMember()}}),
    [](const auto& info) { return std::string(info.index == 0 ? "First" : "Second"); });

// A form's scroll view ends with the view under the opaque bar, so the form's last points can
// be scrolled into sight.
TEST_F(NothingCut, AFormsScrollViewFillsTheViewUnderTheBar) {
    ASSERT_NO_FATAL_FAILURE(showShellLoggedIn(QStringLiteral("13800138000")));
    // Each form is opened from its tab. Where the way ends, exactly one keyboard-avoiding scroll
    // view must exist; its superview must be 504 points high and its frame must equal that
    // superview's bounds.
    const std::vector<std::pair<int, Way>> forms = {
        {1, {{text("保温杯")}, "填写兑换信息", "保温杯", {}}},
        {3, {{row(0, 0), row(2, 0)}, "修改密码", {}, {}}},
        {3, {{row(1, 4)}, "意见反馈", {}, {}}},
    };
    for (const auto& [tab, way] : forms) {
        ASSERT_TRUE(chooseTab(tab));
        walker.walk(way, [&] {
            const auto scrolls = driver.findAll<kit::KeyboardAvoidingScrollView>();
            ASSERT_EQ(scrolls.size(), 1u);
            const ui::View* view = scrolls.front()->superview();
            EXPECT_EQ(view->bounds().height(), 504);
            EXPECT_EQ(scrolls.front()->frame(), view->bounds());
        });
    }
}

TEST_F(NothingCut, OnEveryScreenAVisitorReaches) {
    // No one is logged in. The walks start from the shell as a visitor sees it, and the 我的 tab
    // leads to the log-in screen.
    shell = std::dynamic_pointer_cast<PMTabBarController>(driver.show(AppScreens::makeTabShell()));
    ASSERT_TRUE(shell);
    // The home page is looked at once its ticker shows the recent exchanges.
    walkAll({
        {{}, "朗卡", "小鱼儿用户,刚使用了500金币兑换了“50元话费”", {}},
        {{text("我的")}, "登录", {}, {}},
        {{text("我的"), text("马上注册")}, "注册", {}, {}},
        {{text("我的"), text("马上注册"), text("注册即同意《朗卡用户协议》")},
         "朗卡用户协议",
         {},
         {}},
        {{text("我的"), text("忘记密码？")}, "忘记密码", {}, {}},
    });
    // The first page is then shown in a navigation stack of its own, and its 注册 and 登录 buttons are
    // walked from there.
    driver.showInNavigation(ScreenRoutes::makeFirstPageViewController());
    walkAll({
        {{}, "", {}, {}},
        {{text("注册")}, "注册", {}, {}},
        {{text("登录")}, "直接登录", {}, {}},
    });
}

} // namespace
