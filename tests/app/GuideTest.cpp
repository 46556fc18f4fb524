// The first-launch guide: its pages and their animations, the page control while swiping, and
// the last page's three choices, which end on a new tab shell whose home page acts on the
// stored choice once.
#include "app/AppDelegate.h"
#include "app/LeadViewController.h"
#include "app/NFFirstPageView.h"
#include "app/NFFourthPageView.h"
#include "app/NFSecondPageView.h"
#include "app/NFThirdPageView.h"
#include "app/PMTabBarController.h"
#include "common/records/PMNotificationTool.h"
#include "common/screens/ScreenRoutes.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "support/KeptScreenshot.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QDir>
#include <QJsonArray>

namespace {

// Tests the first-launch guide: four circle-animated pages side by side in a paging scroll view
// with a page control, and the last page's buttons that replace the window root with a tab shell.
// SetUp scripts the sandbox's "home" reply, swaps the register screen for a bare titled screen,
// records every stored AfterNFShow value in `choices`, and shows a guide through the driver. The
// tests move between pages by setting the scroll view's content offset, then wait on the driver
// for the animations.
class Guide : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // Scripted before any choice is made, so the home page that follows the guide finds a
        // reply with an empty exchange list.
        scriptJson(QStringLiteral("home"),
                   {{"code", 1},
                    {"data", QJsonObject{{"users_num", 100}, {"exchange_list", QJsonArray{}}}}});
        // The sign-up choice presents whatever this maker returns. LastPageChoicesEndOnTheTabShell
        // compares its title.
        ScreenRoutes::setRegisterViewControllerMaker([] {
            auto screen = std::make_shared<ui::ViewController>();
            screen->setTitle(QStringLiteral("注册"));
            return screen;
        });
        // Each write of AfterNFShow appends the stored string. A removal arrives with no value and
        // is skipped, so `choices` lists only the values stored.
        ns::UserDefaults::standardUserDefaults().addObserver(
            &listener, keys::AfterNFShow,
            [this](const auto&, const std::optional<ns::DefaultsValue>& value) {
                if (value)
                    choices << std::get<QString>(*value);
            });
        guide = driver.show(std::make_shared<LeadViewController>());
    }
    void TearDown() override {
        PMNotificationTool::resetDatabase();
        SandboxFixture::TearDown();
    }

    // Moves the scroll view as a swipe would. Pages are 320 wide, so offsets 0, 320, 640 and 960
    // are the four pages.
    void scrollTo(double x) { guide->scrollView()->setContentOffset({x, 0}); }
    // Null while the guide, or any root other than a tab shell, is in the window.
    std::shared_ptr<PMTabBarController> shellRoot() const {
        return std::dynamic_pointer_cast<PMTabBarController>(driver.window()->rootViewController());
    }

    // Serves only as the observer's identity for addObserver, and lives as long as the fixture.
    QObject listener;
    QStringList choices;
    support::ScreenDriver driver;
    std::shared_ptr<LeadViewController> guide;
};

// True only when none of the page's circles is hidden, which the tests treat as the grow animation
// having shown each one. A page with zero circles counts as shown.
bool allCirclesShown(const CirclesPageView* page) {
    for (int i = 0; i < page->circleCount(); ++i)
        if (page->circle(i)->isHidden())
            return false;
    return true;
}

} // namespace

// The design screen is 320 by 568, so the four pages make content 1280 wide, with the page control
// centred at x 160.
TEST_F(Guide, FourPagesSideBySideWithFourDots) {
    ui::ScrollView* scroll = guide->scrollView();
    EXPECT_EQ(scroll->contentSize(), (ui::Size{1280, 568}));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->bounces());
    EXPECT_EQ(guide->firstPageView()->frame(), (ui::Rect{0, 0, 320, 568}));
    EXPECT_EQ(guide->secondPageView()->frame(), (ui::Rect{320, 0, 320, 568}));
    EXPECT_EQ(guide->thidPageView()->frame(), (ui::Rect{640, 0, 320, 568}));
    EXPECT_EQ(guide->fourthPageView()->frame(), (ui::Rect{960, 0, 320, 568}));
    EXPECT_EQ(guide->pageControl()->numberOfPages(), 4);
    EXPECT_EQ(guide->pageControl()->center().x, 160);
    EXPECT_EQ(guide->pageControl()->frame().y(), 538);
    EXPECT_EQ(guide->firstPageView()->backgroundColor(), ui::Color::rgb(52, 69, 97));
    EXPECT_EQ(guide->fourthPageView()->backgroundColor(), ui::Color::rgb(246, 83, 90));
}

TEST_F(Guide, FirstPageAnimatesWhenTheGuideAppears) {
    NFFirstPageView* page = guide->firstPageView();
    ASSERT_EQ(page->circleCount(), 11);
    // The circles are revealed by the appear animation, so their frames are compared only once all
    // of them are visible.
    ASSERT_TRUE(driver.waitUntil([&] { return allCirclesShown(page); }));
    EXPECT_EQ(page->circle(0)->frame(), (ui::Rect{190.5, 180.5, 60, 60}));
    EXPECT_EQ(page->circle(5)->frame(), (ui::Rect{167.5, 407.5, 6, 6}));
    // The person image's height reaching 239 marks the end of its animation. Its y and centre are
    // read after that.
    ASSERT_TRUE(driver.waitUntil([&] { return page->personImage()->frame().height() == 239; }));
    EXPECT_EQ(page->personImage()->frame().y(), 90);
    EXPECT_EQ(page->personImage()->center().x, page->BigEarthImage()->center().x);
    EXPECT_EQ(page->titleImage()->center().x, 160);
}

// A page built 375 wide scales design x by width: for example, the second page's design x 187
// becomes 187 × 375 / 320 ≈ 219.14. Sizes are not scaled, so the first circle stays 60 by 60 and
// the earth image 150 by 150.
TEST_F(Guide, PagesScaleTheDesignToALargerScreen) {
    NFFirstPageView page({0, 0, 375, 667});
    const ui::Point start = page.frameArryM().front().center();
    EXPECT_NEAR(start.x, 258.3, 0.05);
    EXPECT_NEAR(start.y, 247.1, 0.05);
    EXPECT_EQ(page.sizeArryM().front().SizeWidth, QStringLiteral("60"));
    // StartAnim(0) runs the page's animation directly, with no guide around it.
    page.StartAnim(0);
    EXPECT_NEAR(page.circle(0)->frame().center().x, 258.3, 0.05);
    EXPECT_EQ(page.circle(0)->frame().size, (ui::Size{60, 60}));
    EXPECT_EQ(page.BigEarthImage()->frame().size, (ui::Size{150, 150}));

    NFSecondPageView second({0, 0, 375, 667});
    // Its fourth circle stands at half the screen width (187 as a design x).
    EXPECT_NEAR(second.frameArryM()[3].x(), 187 * 375 / 320.0, 1e-9);
    EXPECT_EQ(second.sizeArryM()[3].SizeHeight, QStringLiteral("131"));
}

TEST_F(Guide, SwipingMovesTheDotsAndStartsEachPage) {
    // 161 is just past half of the first page (160), so the control already shows page 1 and the
    // second page's animation has begun.
    scrollTo(161);
    EXPECT_EQ(guide->pageControl()->currentPage(), 1);
    EXPECT_FALSE(guide->secondPageView()->circle(0)->isHidden()) << "page 2 started while dragging";
    ASSERT_TRUE(driver.waitUntil([&] { return allCirclesShown(guide->secondPageView()); }));
    ASSERT_TRUE(
        driver.waitUntil([&] { return !guide->secondPageView()->walletImage()->isHidden(); }));
    EXPECT_EQ(guide->secondPageView()->walletImage()->frame().y(), 190);

    scrollTo(640);
    EXPECT_EQ(guide->pageControl()->currentPage(), 2);
    ASSERT_TRUE(driver.waitUntil([&] { return allCirclesShown(guide->thidPageView()); }));

    // On the last page the control is hidden. Scrolling back to 700, which lies in page index 2
    // (640 to 960), shows it again.
    scrollTo(960);
    EXPECT_TRUE(guide->pageControl()->isHidden());
    NFFourthPageView* last = guide->fourthPageView();
    EXPECT_EQ(last->circle(0)->frame().size, (ui::Size{288, 290}));
    ASSERT_TRUE(driver.waitUntil([&] { return !last->titleImage()->isHidden(); }));
    ASSERT_TRUE(driver.waitUntil([&] { return last->giftImage1()->frame().y() == 127; }));
    EXPECT_EQ(last->giftImage2()->frame().y(), 95);
    EXPECT_EQ(last->titleImage()->center().x, 160);

    scrollTo(700);
    EXPECT_FALSE(guide->pageControl()->isHidden());
    EXPECT_EQ(guide->pageControl()->currentPage(), 2);
}

TEST_F(Guide, ScreenshotsOfTheFourPagesOnceTheirCirclesHaveGrown) {
    struct Page {
        double offset;
        CirclesPageView* view;
        QString name;
    };
    const std::vector<Page> pages = {{0, guide->firstPageView(), "guide-1.png"},
                                     {320, guide->secondPageView(), "guide-2.png"},
                                     {640, guide->thidPageView(), "guide-3.png"},
                                     {960, guide->fourthPageView(), "guide-4.png"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        scrollTo(page.offset);
        ASSERT_TRUE(driver.waitUntil([&] { return allCirclesShown(page.view); }));
        driver.settle();

        const QImage shot = driver.grab();
        ASSERT_FALSE(shot.isNull());
        // The grab keeps the 320:568 design ratio at any scale, so width × 568 must equal height ×
        // 320.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
        // The page fills the window: its colour stands in the corner under the status bar.
        EXPECT_EQ(shot.pixelColor(2, shot.height() / 8).rgb(),
                  page.view->backgroundColor().toQColor().rgb());
        // The kept screenshot must not be null; a failed save stops the test.
        ASSERT_FALSE(support::keepScreenshot(driver, page.name).isNull());
    }
}

// Each case shows a fresh guide, jumps to the last page, taps one choice, and expects the old
// guide freed and a tab shell on its first tab.
TEST_F(Guide, LastPageChoicesEndOnTheTabShell) {
    struct Case {
        const char* name;
        std::function<bool(support::ScreenDriver&)> choose;
        QStringList stored;
        QString presented;
    };
    const std::vector<Case> cases = {
        {"log in",
         [](auto& d) { return d.tap(d.findButton(QStringLiteral("登 录"))); },
         {QStringLiteral("AfterNFShowLogin")},
         QStringLiteral("登录")},
        {"sign up",
         [](auto& d) { return d.tap(d.findButton(QStringLiteral("注 册"))); },
         {QStringLiteral("AfterNFShowRegister")},
         QStringLiteral("注册")},
        {"look around",
         [](auto& d) { return d.tap(d.findButton(QStringLiteral("随便看看"))); },
         {},
         {}},
        {"arrow",
         [](auto& d) { return d.tap(d.findByObjectName(QStringLiteral("doNothingArrow"))); },
         {},
         {}},
    };
    for (const auto& c : cases) {
        choices.clear();
        guide = driver.show(std::make_shared<LeadViewController>());
        // The weak pointer shows whether the guide is freed. Resetting `guide` drops the fixture's
        // own strong reference, which would otherwise keep it alive.
        std::weak_ptr<LeadViewController> old = guide;
        guide.reset();
        // Asking for the root's view makes sure it is loaded before its scroll view is used.
        driver.window()->rootViewController()->view();
        // The static_cast holds because show has just made a LeadViewController the root.
        static_cast<LeadViewController*>(driver.window()->rootViewController().get())
            ->scrollView()
            ->setContentOffset({960, 0});

        ASSERT_TRUE(c.choose(driver)) << c.name;

        ASSERT_TRUE(driver.waitUntil([&] { return shellRoot() != nullptr && old.expired(); }))
            << c.name;
        auto shell = shellRoot();
        EXPECT_EQ(shell->selectedIndex(), 0) << c.name;
        EXPECT_EQ(choices, c.stored) << c.name;
        // The stored choice is acted on once and then cleared. Only after afterNewFeatureShow
        // turns false is the presented stack checked.
        ASSERT_TRUE(driver.waitUntil([&] { return !Config::afterNewFeatureShow(); }));
        auto login =
            std::dynamic_pointer_cast<ui::NavigationController>(shell->presentedViewController());
        // With no presented navigation stack, an empty title is compared, which matches the cases
        // that present nothing.
        EXPECT_EQ(login ? login->topViewController()->title() : QString(), c.presented) << c.name;
        EXPECT_FALSE(ui::Application::sharedApplication().isStatusBarHidden());
    }
}

// The bundle is 2.1.0, which is cut to "2.1". For example, "2" < "2.1" shows the guide, "2.0.9"
// cuts to "2.0" and shows it, "2.1.5" cuts to "2.1" and does not, and "3" does not. Launching with
// the guide stores 2.1.0; otherwise the stored value stays.
TEST_F(Guide, ANewVersionShowsTheGuideAtLaunch) {
    ASSERT_EQ(ns::Bundle::bundleVersion(), QStringLiteral("2.1.0"));
    struct Case {
        std::optional<QString> stored;
        bool guide;
    };
    // Versions compare cut before their last "."; one without a "." is compared whole.
    const std::vector<Case> cases = {{std::nullopt, true},
                                     {QStringLiteral("2"), true},
                                     {QStringLiteral("2.0.9"), true},
                                     {QStringLiteral("2.1.5"), false},
                                     {QStringLiteral("3"), false}};
    auto& store = ns::UserDefaults::standardUserDefaults();
    // APPFIRSTRun is stored, here as the key's own string, so the stored version decides.
    store.setObject(keys::APPFIRSTRun, keys::APPFIRSTRun);
    for (const auto& c : cases) {
        const std::string name = c.stored.value_or(QStringLiteral("none")).toStdString();
        if (c.stored)
            store.setObject(*c.stored, keys::CFBundleVersion);
        else
            store.removeObjectForKey(keys::CFBundleVersion);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunchingWithOptions();

        auto root = delegate.window()->rootViewController();
        auto lead = std::dynamic_pointer_cast<LeadViewController>(root);
        // The root is exactly one of the two: the guide or the tab shell.
        EXPECT_EQ(bool(lead), c.guide) << name;
        EXPECT_EQ(bool(std::dynamic_pointer_cast<PMTabBarController>(root)), !c.guide) << name;
        EXPECT_EQ(store.stringForKey(keys::CFBundleVersion),
                  c.guide ? QStringLiteral("2.1.0") : *c.stored)
            << name;
        if (lead) {
            EXPECT_TRUE(driver.waitUntil([&] { return allCirclesShown(lead->firstPageView()); }));
            // The last page's choice replaces the guide in the application's window.
            ASSERT_TRUE(lead->fourthPageView()->loginButton()->performTap());
            ASSERT_TRUE(driver.waitUntil([&] {
                return std::dynamic_pointer_cast<PMTabBarController>(
                           delegate.window()->rootViewController()) != nullptr;
            }));
        }
    }
}
