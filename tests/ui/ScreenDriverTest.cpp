/*
 * Checks a screen driver that finds, reads and taps what a window shows. Page builds a caption
 * label, a hidden label and a tagged button on its root view, and puts a tap recognizer on that
 * view; its public counters record which of the two handlers a tap reached. Each test shows a
 * screen through the driver, usually inside a navigation controller. The tests then check lookups
 * by text, object name and tag, taps on controls and on labels, an overlay that takes taps, the
 * navigation stack and presented chain, and the bar colour in a grabbed picture.
 */
#include "support/ScreenDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

class Page : public ViewController {
public:
    // Raised by the button's TouchUpInside target, so it counts only taps that the button
    // accepted.
    int taps = 0;
    // Raised by the root view's tap recognizer, which a tap on a label reaches because labels take
    // no taps themselves.
    int backgroundTaps = 0;

protected:
    // The hidden label stays in the view tree, so lookups and taps must skip hidden views rather
    // than leave them out of the tree.
    void viewDidLoad() override {
        auto* title = new Label({0, 80, 320, 20});
        title->setText(QStringLiteral("第三方登录方式"));
        title->setObjectName(QStringLiteral("caption"));
        auto* hidden = new Label({0, 120, 320, 20});
        hidden->setText(QStringLiteral("看不见"));
        hidden->setHidden(true);
        auto* button = new Button({15, 150, 290, 55});
        button->setTitle(QStringLiteral("登录"));
        button->setTag(7);
        // Captures the page, which stays alive because each test holds its shared_ptr.
        button->addTarget([this] { ++taps; }, ControlEvent::TouchUpInside);
        view()->addSubview(title);
        view()->addSubview(hidden);
        view()->addSubview(button);
        view()->addTapGestureRecognizer([this] { ++backgroundTaps; });
    }
};

} // namespace

TEST(ScreenDriver, FindsOnlyWhatIsShownByTextNameAndTag) {
    support::ScreenDriver driver;
    auto page = std::make_shared<Page>();
    driver.showInNavigation(page);

    struct Case {
        QString text;
        bool found;
    };
    // The fourth text is only the start of the caption, so hasText must match a label's whole text
    // and not part of it. The hidden label counts as absent.
    for (const Case& c : std::vector<Case>{{QStringLiteral("第三方登录方式"), true},
                                           {QStringLiteral("登录"), true},
                                           {QStringLiteral("看不见"), false},
                                           {QStringLiteral("第三方"), false}})
        EXPECT_EQ(driver.hasText(c.text), c.found) << c.text.toStdString();
    EXPECT_NE(driver.findButton(QStringLiteral("登录")), nullptr);
    // A button's title is not returned as a label, so findLabel on the title finds nothing.
    EXPECT_EQ(driver.findLabel(QStringLiteral("登录")), nullptr); // the button's own label
    // The object name and the text must lead to the same view.
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("caption")),
              driver.findText(QStringLiteral("第三方登录方式")));
    EXPECT_EQ(driver.findByTag(7), driver.findButton(QStringLiteral("登录")));

    // Nothing in the presented controller is drawn over the button, yet the test expects the
    // button's title to be gone. This shows that hasText reads only the front screen.
    page->presentViewController(std::make_shared<ViewController>(), false);
    EXPECT_FALSE(driver.hasText(QStringLiteral("登录"))); // covered by the presented screen
}

// A tap on the button raises only taps, and a tap on the caption raises only backgroundTaps, so
// each counter ends at 1.
TEST(ScreenDriver, TapsReachControlsAndTheRecognizersBehindLabels) {
    support::ScreenDriver driver;
    auto page = std::make_shared<Page>();
    driver.showInNavigation(page);

    EXPECT_TRUE(driver.tapText(QStringLiteral("登录")));
    EXPECT_TRUE(driver.tapText(QStringLiteral("第三方登录方式")));
    EXPECT_FALSE(driver.tapText(QStringLiteral("看不见")));

    EXPECT_EQ(page->taps, 1);
    EXPECT_EQ(page->backgroundTaps, 1);
    // A disabled button refuses the tap, and the caller sees this as a false return.
    driver.findButton(QStringLiteral("登录"))->setEnabled(false);
    EXPECT_FALSE(driver.tapText(QStringLiteral("登录")));
}

TEST(ScreenDriver, AnOverlayOnTheWindowTakesTheTapsMeantForTheScreen) {
    support::ScreenDriver driver;
    auto page = std::make_shared<Page>();
    driver.showInNavigation(page);
    // The overlay is added after the screen, so it sits above it and covers the whole window.
    auto* overlay = new View(driver.window()->bounds());
    driver.window()->addSubview(overlay);

    EXPECT_FALSE(driver.tapText(QStringLiteral("登录")));
    EXPECT_FALSE(driver.tapText(QStringLiteral("第三方登录方式")));
    // Once the overlay stops taking touches, taps pass through it. The button tap then counts, and
    // the recognizer still sees none.
    overlay->setUserInteractionEnabled(false);
    EXPECT_TRUE(driver.tapText(QStringLiteral("登录")));
    EXPECT_EQ(page->taps, 1);
    EXPECT_EQ(page->backgroundTaps, 0);
}

TEST(ScreenDriver, ReadsTheStackAndTheFrontScreen) {
    support::ScreenDriver driver;
    auto first = std::make_shared<ViewController>();
    first->setTitle(QStringLiteral("设置"));
    auto nav = driver.showInNavigation(first);
    auto second = std::make_shared<ViewController>();
    second->setTitle(QStringLiteral("关于"));
    nav->pushViewController(second, true);
    // The push is animated, but the titles are read at once with no settle, so they must already
    // show the pushed screen.
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"设置", "关于"}));
    EXPECT_EQ(driver.topController(), second);

    auto login = std::make_shared<ViewController>();
    login->setTitle(QStringLiteral("登录"));
    // After a navigation controller is presented, only its stack's titles are listed. The chain
    // then holds two entries.
    second->presentViewController(std::make_shared<NavigationController>(login), true);
    EXPECT_EQ(driver.navigationTitles(), QStringList{"登录"});
    EXPECT_EQ(driver.topController(), login);
    EXPECT_EQ(driver.presentedChain().size(), 2u);
}

TEST(ScreenDriver, ShowsScreensInTheAppsOwnLook) {
    // Red opaque bars with white bold titles: the screen starts below the bar.
    support::ScreenDriver driver;
    auto page = std::make_shared<Page>();
    page->setTitle(QStringLiteral("我的"));
    // The bar is opaque, so the page's view starts below it. In window coordinates it runs from
    // NavigationBar::kHeight down to 568.
    auto nav = driver.showInNavigation(page);
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(page->view()->convertRectToView(page->view()->bounds(), nullptr),
              (Rect{0, NavigationBar::kHeight, 320, 568 - NavigationBar::kHeight}));
    const QImage shot = driver.grab();
    const double scale = shot.devicePixelRatio();
    // The sample point is in points and is scaled by devicePixelRatio, so the same spot is read on
    // any screen density. Each channel may be off by 2.
    const QColor bar = shot.pixelColor(int(20 * scale), int(40 * scale));
    EXPECT_NEAR(bar.red(), 243, 2);
    EXPECT_NEAR(bar.green(), 74, 2);
    EXPECT_NEAR(bar.blue(), 81, 2);
    EXPECT_EQ(nav->navigationBar()->titleLabel()->textColor(), Color::whiteColor());
}
