/*
 * Exercises navigation stacks, tab bars, window roots, modal presentation and lazy view loading
 * through a ScreenDriver that shows controllers in a window and taps on screen. LoggingScreen
 * writes each lifecycle hook into a log shared by every screen of a test. Each test clears the log
 * just before the step it checks and then compares the exact order of hooks. Release of
 * controllers is checked through weak_ptr or QPointer and, where it may come later, is awaited
 * with waitUntil.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Records its life as "<name>.<event>" into a shared log.
class LoggingScreen : public ViewController {
public:
    // The title is set to the log name, so navigationTitles and tapText find this screen by the
    // same string it logs under.
    LoggingScreen(QString name, std::shared_ptr<QStringList> log)
        : name_(std::move(name)), log_(std::move(log)) {
        setTitle(name_);
    }

protected:
    void viewDidLoad() override { note(QStringLiteral("load")); }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }

private:
    // An entry reads "<name>.<event>", for example "B.willAppear". The log is held by shared_ptr,
    // so entries survive a screen that the controllers have already released.
    void note(const QString& event) { log_->append(name_ + QLatin1Char('.') + event); }
    QString name_;
    std::shared_ptr<QStringList> log_;
};

// Returns shared ownership, which is the form the controllers take when screens are pushed,
// presented or set as tabs.
std::shared_ptr<LoggingScreen> screen(const QString& name,
                                      const std::shared_ptr<QStringList>& log) {
    return std::make_shared<LoggingScreen>(name, log);
}

} // namespace

// On push the new screen loads first, then the two screens' will and did hooks interleave. A pop
// runs the same interleaving in reverse and releases the popped screen.
TEST(NavigationController, PushAndPopRunTheAppearanceHooksInOrder) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto nav = driver.showInNavigation(screen(QStringLiteral("A"), log));
    EXPECT_EQ(*log, (QStringList{"A.load", "A.willAppear", "A.didAppear"}));

    log->clear();
    nav->pushViewController(screen(QStringLiteral("B"), log), true);
    EXPECT_EQ(*log, (QStringList{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                 "B.didAppear"}));
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"A", "B"}));

    log->clear();
    // Only a weak_ptr is kept, so the test holds no ownership of B and its expiry shows the stack
    // let it go.
    std::weak_ptr<ViewController> popped = nav->popViewControllerAnimated(true);
    EXPECT_EQ(*log,
              (QStringList{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"A"}));
    // Release may come after the pop returns, so the test polls instead of checking at once.
    EXPECT_TRUE(driver.waitUntil([&] { return popped.expired(); }));
    // With only the root left, a pop returns nullptr and the stack stays as it was.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr); // the root stays
}

TEST(NavigationController, PopToRootAndSetViewControllersKeepOnlyTheNewStack) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto nav = driver.showInNavigation(screen(QStringLiteral("A"), log));
    nav->pushViewController(screen(QStringLiteral("B"), log), false);
    nav->pushViewController(screen(QStringLiteral("C"), log), false);

    // B and C are removed at once, so two controllers come back. The root's view must be put back
    // under the navigation view.
    const auto popped = nav->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"A"}));
    EXPECT_EQ(nav->topViewController()->view()->superview(), nav->view());

    // The whole stack is replaced by X and Y, and Y, the new top, is the visible one.
    nav->setViewControllers({screen(QStringLiteral("X"), log), screen(QStringLiteral("Y"), log)});
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"X", "Y"}));
    EXPECT_TRUE(nav->topViewController()->isVisible());
}

// The bar is 64 high on a 320 by 568 screen. Translucent, the screen fills all 568. Opaque, it
// starts below the bar: y 64 and height 568 - 64 = 504.
TEST(NavigationController, BarAndTopViewFramesFollowTranslucency) {
    support::ScreenDriver driver;
    auto root = std::make_shared<ViewController>();
    auto nav = driver.showInNavigation(root);
    // The app's bars are opaque; a translucent one lets the screen reach under it.
    nav->navigationBar()->setTranslucent(true);
    // Frames are checked only after an explicit layout, because setTranslucent alone is not relied
    // on to move the views.
    nav->layoutContent();
    EXPECT_EQ(nav->navigationBar()->frame(), Rect(0, 0, 320, 64));
    EXPECT_EQ(root->view()->frame(), Rect(0, 0, 320, 568));

    nav->navigationBar()->setTranslucent(false);
    nav->layoutContent();
    EXPECT_EQ(root->view()->frame(), Rect(0, 64, 320, 504));

    // Hiding the bar lays the screen out again with no layoutContent call, which gives back the
    // full 568.
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(root->view()->frame(), Rect(0, 0, 320, 568));
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST(NavigationController, PushedScreenGetsABackButtonUnlessItHasItsOwnLeftItem) {
    support::ScreenDriver driver;
    auto first = std::make_shared<ViewController>();
    first->setTitle(QStringLiteral("首页"));
    auto nav = driver.showInNavigation(first);
    // The root has nothing to go back to, so it gets no back button.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);

    auto second = std::make_shared<ViewController>();
    second->setTitle(QStringLiteral("详情"));
    nav->pushViewController(second, true);
    // The pushed screen's back button carries the previous screen's title, while the title label
    // shows the pushed screen's own title.
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
    EXPECT_TRUE(
        nav->navigationBar()->backButton()->currentTitle().contains(QStringLiteral("首页")));
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), QStringLiteral("详情"));

    int taps = 0;
    // A left item replaces the back button. Tapping it runs only its callback, so both screens
    // stay on the stack.
    second->navigationItem()->setLeftBarButtonItem(std::make_shared<BarButtonItem>(
        QStringLiteral("返回"), BarButtonItem::Style::Plain, [&] { ++taps; }));
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    EXPECT_TRUE(driver.tapText(QStringLiteral("返回")));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(driver.navigationTitles().size(), 2);

    // Clearing the left item brings the back button back, and tapping it pops to the root.
    second->navigationItem()->setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(driver.tap(nav->navigationBar()->backButton()));
    EXPECT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("首页")}));
}

TEST(NavigationController, ReplacedCustomItemViewIsNotTouchedAfterItsItemWent) {
    support::ScreenDriver driver;
    auto screen = std::make_shared<ViewController>();
    auto nav = driver.showInNavigation(screen);
    // The QPointer turns null when Qt deletes the Button, which lets the test see that the old
    // item's view has gone.
    QPointer<View> first = new Button(Rect(0, 0, 40, 40));
    screen->navigationItem()->setRightBarButtonItem(std::make_shared<BarButtonItem>(first.data()));
    driver.settle();

    // The old item (and the view it owns) goes while the bar still shows that view.
    screen->navigationItem()->setRightBarButtonItem(
        std::make_shared<BarButtonItem>(new Button(Rect(0, 0, 40, 40))));
    driver.settle();
    EXPECT_TRUE(first.isNull());

    nav->pushViewController(std::make_shared<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(driver.navigationTitles().size(), 1);
}

namespace {
// Refuses only the controller at refusedIndex and records every target it is asked about, so a
// test can count the questions.
class RefusingTabs : public TabBarControllerDelegate {
public:
    int refusedIndex = -1;
    std::vector<ViewController*> asked;
    bool tabBarControllerShouldSelectViewController(TabBarController* tabs,
                                                    ViewController* target) override {
        asked.push_back(target);
        // refusedIndex is converted to size_t and used to look up the tab, so it has to be set to
        // a tab that exists before any tap.
        return tabs->viewControllers()[std::size_t(refusedIndex)].get() != target;
    }
};
} // namespace

// The tab bar is 49 high at the bottom of the 568 screen: 568 - 49 = 519. A tap on the refused tab
// leaves tab 0 selected, and a tap on an allowed tab selects it. Each tap asks the delegate once.
TEST(TabBarController, TapsAskTheDelegateAndCodeSelectsDirectly) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({std::make_shared<NavigationController>(screen("首页", log)),
                              std::make_shared<NavigationController>(screen("兑奖", log)),
                              std::make_shared<NavigationController>(screen("问卷", log))});
    // These titles go on the navigation controllers that stand as the tabs, and tapText finds the
    // tab buttons by them.
    tabs->viewControllers()[1]->setTitle(QStringLiteral("兑奖"));
    tabs->viewControllers()[2]->setTitle(QStringLiteral("问卷"));
    RefusingTabs delegate;
    delegate.refusedIndex = 2;
    tabs->setDelegate(&delegate);
    driver.show(tabs);
    EXPECT_EQ(tabs->tabBar()->frame(), Rect(0, 519, 320, 49));

    EXPECT_TRUE(driver.tapText(QStringLiteral("问卷")));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(driver.tapText(QStringLiteral("兑奖")));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(delegate.asked.size(), 2u);
    // topController reaches through the selected tab to the top of its navigation stack.
    EXPECT_EQ(driver.topController()->title(), QStringLiteral("兑奖"));

    log->clear();
    // Selecting from code skips the delegate, so asked stays at 2. The appearance hooks still run,
    // and the tab's screen is loaded at that moment.
    tabs->setSelectedIndex(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(delegate.asked.size(), 2u);
    EXPECT_EQ(*log, (QStringList{"问卷.load", "兑奖.willDisappear", "问卷.willAppear",
                                 "兑奖.didDisappear", "问卷.didAppear"}));
}

// A tab added at the end, before the tabs show or while they do, leaves the selected tab's screen
// where it is and tells it nothing; the bar gains the tab's button.
TEST(TabBarController, AddingATabLeavesTheSelectedScreenAlone) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto tabs = std::make_shared<TabBarController>();
    tabs->addChildViewController(std::make_shared<NavigationController>(screen("首页", log)));
    // Loading the tabs' view between the two adds covers both cases: adding before the view exists
    // and adding after.
    tabs->view();
    tabs->addChildViewController(std::make_shared<NavigationController>(screen("兑奖", log)));
    driver.show(tabs);
    ui::View* shown = tabs->selectedViewController()->view();
    log->clear();

    tabs->addChildViewController(std::make_shared<NavigationController>(screen("问卷", log)));
    // On failure, the stray hooks are printed as one line.
    EXPECT_TRUE(log->isEmpty()) << log->join(u' ').toStdString();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->selectedViewController()->view(), shown);
    EXPECT_EQ(tabs->viewControllers().size(), 3u);
    // The title is set only after the tab is added, so the tap also shows that a later title
    // reaches the tab's button.
    tabs->viewControllers()[2]->setTitle(QStringLiteral("问卷"));
    EXPECT_TRUE(driver.tapText(QStringLiteral("问卷")));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(driver.topController()->title(), QStringLiteral("问卷"));
}

// Tabs added one after another make one button each: the buttons of the tabs already there stay.
// A tab that changes makes its button and those after it again; a button a screen took off the
// bar comes back with the next change.
TEST(TabBarController, TheBarKeepsTheButtonsOfTheTabsBeforeTheOneThatChanged) {
    auto tabs = std::make_shared<TabBarController>();
    auto first = std::make_shared<ViewController>();
    tabs->addChildViewController(first);
    const std::vector<TabBarButton*> one = tabs->tabBar()->buttons();
    ASSERT_EQ(one.size(), 1u);
    tabs->addChildViewController(std::make_shared<ViewController>());
    tabs->addChildViewController(std::make_shared<ViewController>());
    const std::vector<TabBarButton*> three = tabs->tabBar()->buttons();
    ASSERT_EQ(three.size(), 3u);
    // The same pointer shows the first tab's button was kept and not made again.
    EXPECT_EQ(three[0], one[0]);

    // The first controller stays at index 0, so its button survives. Index 1 changes, so a new
    // button is made for it and bound to the new controller's tabBarItem.
    tabs->setViewControllers({first, std::make_shared<ViewController>()});
    const std::vector<TabBarButton*> two = tabs->tabBar()->buttons();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], one[0]);
    EXPECT_NE(two[1], three[1]);
    EXPECT_EQ(two[1]->item(), tabs->viewControllers()[1]->tabBarItem());

    two[0]->removeFromSuperview();
    tabs->addChildViewController(std::make_shared<ViewController>());
    const std::vector<TabBarButton*> again = tabs->tabBar()->buttons();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0]->item(), first->tabBarItem());
    // The buttons are the bar's first subviews in tab order, so the button made again sits at
    // index 0 and is not appended.
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(tabs->tabBar()->subviews()[i], again[i]);
}

// A bar covered by its owner's own makes no buttons while told so, and makes them for every
// item when told again.
TEST(TabBarController, ABarThatMakesNoItemButtonsHasNoneUntilToldAgain) {
    auto tabs = std::make_shared<TabBarController>();
    tabs->addChildViewController(std::make_shared<ViewController>());
    ASSERT_EQ(tabs->tabBar()->buttons().size(), 1u);
    tabs->tabBar()->setMakesItemButtons(false);
    // findChildren sees any TabBarButton still under the bar, which buttons() alone might not. The
    // existing button goes at once.
    EXPECT_TRUE(tabs->tabBar()->findChildren<TabBarButton*>().empty());
    tabs->addChildViewController(std::make_shared<ViewController>());
    EXPECT_TRUE(tabs->tabBar()->findChildren<TabBarButton*>().empty());

    // Turning buttons back on makes one for each tab, in controller order, including the tab added
    // while they were off.
    tabs->tabBar()->setMakesItemButtons(true);
    const std::vector<TabBarButton*> buttons = tabs->tabBar()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->item(), tabs->viewControllers()[i]->tabBarItem());
}

TEST(TabBarController, BarHidesWhileAPushedScreenHidesTheBottomBar) {
    support::ScreenDriver driver;
    auto home = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({home});
    driver.show(tabs);

    auto details = std::make_shared<ViewController>();
    details->setHidesBottomBarWhenPushed(true);
    home->pushViewController(details, true);
    // The bar stays hidden while details is on the stack, even with another screen pushed above
    // it, and comes back once the stack is back at the root.
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    home->pushViewController(std::make_shared<ViewController>(), true);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    home->popToRootViewControllerAnimated(true);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST(TabBarController, CustomViewsOnTheBarStayAboveTheTabButtons) {
    support::ScreenDriver driver;
    auto tabs = std::make_shared<TabBarController>();
    driver.show(tabs);
    // The custom view is added before any tab exists. The buttons made afterwards must go beneath
    // it, so it stays the last subview.
    auto* custom = new View(tabs->tabBar()->bounds());
    tabs->tabBar()->addSubview(custom);
    tabs->setViewControllers(
        {std::make_shared<ViewController>(), std::make_shared<ViewController>()});
    EXPECT_EQ(tabs->tabBar()->subviews().back(), custom);
}

TEST(Window, NewRootReleasesTheOldTreeWithItsViews) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto old = std::make_shared<NavigationController>(screen(QStringLiteral("old"), log));
    std::weak_ptr<ViewController> oldRoot = old;
    std::weak_ptr<ViewController> oldChild = old->topViewController();
    QPointer<View> oldView = old->topViewController()->view();
    // Moved in so the driver's window holds the only strong reference. The weak pointers can then
    // show the old tree was released.
    driver.setRoot(std::move(old));

    driver.setRoot(screen(QStringLiteral("new"), log));

    // The old top screen is told it left before its tree goes away.
    EXPECT_TRUE(log->contains(QStringLiteral("old.didDisappear")));
    EXPECT_TRUE(driver.waitUntil([&] { return oldRoot.expired() && oldChild.expired(); }));
    EXPECT_TRUE(oldView.isNull());
    // The new root's view takes the old one's place as the window's first subview.
    EXPECT_EQ(driver.window()->subviews().front(), driver.window()->rootViewController()->view());
}

TEST(Window, ScreenMayReplaceTheRootFromItsOwnButton) {
    support::ScreenDriver driver;
    auto first = std::make_shared<ViewController>();
    auto* button = new Button({10, 100, 100, 44});
    button->setTitle(QStringLiteral("进入"));
    first->view()->addSubview(button);
    // The old root is replaced while its own button is still handling the tap, and the old
    // controller must still be released afterwards.
    button->addTarget(
        [&] { driver.window()->setRootViewController(std::make_shared<ViewController>()); },
        ControlEvent::TouchUpInside);
    std::weak_ptr<ViewController> weak = first;
    driver.setRoot(std::move(first));

    EXPECT_TRUE(driver.tapText(QStringLiteral("进入")));
    EXPECT_TRUE(driver.waitUntil([&] { return weak.expired(); }));
}

TEST(Presentation, PresentedScreenCoversThePresenterUntilDismissed) {
    support::ScreenDriver driver;
    auto log = std::make_shared<QStringList>();
    auto nav = driver.showInNavigation(screen(QStringLiteral("home"), log));
    auto inner = nav->topViewController();
    auto login = std::make_shared<NavigationController>(screen(QStringLiteral("登录"), log));
    log->clear();
    bool completed = false;

    // The completion is queued to run later. The presentation itself, with its hooks, happens
    // before this call returns.
    inner->presentViewController(login, true, [&] { completed = true; });

    EXPECT_FALSE(completed); // later, on the main thread
    EXPECT_EQ(*log, (QStringList{"登录.load", "home.willDisappear", "登录.willAppear",
                                 "home.didDisappear", "登录.didAppear"}));
    // The presenting screen sits in a navigation controller, so the navigation controller becomes
    // the presenter. Both it and the inner screen report login as presented, and login's screen
    // names nav as its presenter.
    EXPECT_EQ(nav->presentedViewController(), login);
    EXPECT_EQ(inner->presentedViewController(), login);
    EXPECT_EQ(login->topViewController()->presentingViewController(), nav.get());
    EXPECT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("登录")}));
    // The chain holds two entries, and the covered screen's view is no longer visible in the
    // window.
    EXPECT_EQ(driver.presentedChain().size(), 2u);
    EXPECT_FALSE(inner->view()->isVisibleInWindow());
    EXPECT_TRUE(driver.waitUntil([&] { return completed; }));

    // The presented screen closes itself.
    std::weak_ptr<ViewController> weak = login;
    // Only login's top screen is kept. Its dismiss must still close the whole presented navigation
    // controller, which the test has stopped owning.
    auto loginScreen = login->topViewController();
    login.reset();
    log->clear();
    loginScreen->dismissViewControllerAnimated(true);
    loginScreen.reset();
    EXPECT_EQ(*log, (QStringList{"登录.willDisappear", "home.willAppear", "登录.didDisappear",
                                 "home.didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_TRUE(inner->view()->isVisibleInWindow());
    EXPECT_TRUE(driver.waitUntil([&] { return weak.expired(); }));
}

TEST(Presentation, PresentedViewGoesBelowOverlaysOfTheWindow) {
    support::ScreenDriver driver;
    auto root = driver.show(std::make_shared<ViewController>());
    auto* overlay = new View(driver.window()->bounds());
    overlay->setTag(888);
    driver.window()->addSubview(overlay);

    auto presented = std::make_shared<ViewController>();
    // The presented view must be placed above the root's view but below the overlay that was added
    // to the window earlier.
    root->presentViewController(presented, false);

    EXPECT_EQ(driver.window()->subviews(),
              (std::vector<View*>{root->view(), presented->view(), overlay}));
}

TEST(ViewController, ViewLoadsLazilyOnceAndTitleReachesItsItems) {
    // Counts loads to show that repeated view() calls build the view only once.
    struct Counting : ViewController {
        int loads = 0;
        void viewDidLoad() override { ++loads; }
    };
    auto c = std::make_shared<Counting>();
    EXPECT_FALSE(c->isViewLoaded());
    c->view();
    c->view();
    EXPECT_EQ(c->loads, 1);
    // A loaded view starts at the full 320 by 568 screen.
    EXPECT_EQ(c->view()->frame(), Rect(0, 0, 320, 568));
    // A screen's title is copied to both its navigation item and its tab bar item.
    c->setTitle(QStringLiteral("我的"));
    EXPECT_EQ(c->navigationItem()->title(), QStringLiteral("我的"));
    EXPECT_EQ(c->tabBarItem()->title(), QStringLiteral("我的"));
}

TEST(Presentation, AControlWhoseTouchDownPresentsAScreenIsNotLeftHighlighted) {
    support::ScreenDriver driver;
    auto root = driver.show(std::make_shared<ViewController>());
    auto* button = new Button({10, 100, 100, 40});
    button->setTitle(QStringLiteral("问卷"));
    button->setTitleColor(Color::grayColor());
    button->setTitleColor(Color::whiteColor(), ControlState::Highlighted);
    root->view()->addSubview(button);
    auto presented = std::make_shared<ViewController>();
    int ups = 0;
    // The presentation happens on touch down, in the middle of the touch, and the touch is not
    // then finished as a tap.
    button->addTarget([&] { root->presentViewController(presented, false); },
                      ControlEvent::TouchDown);
    button->addTarget([&] { ++ups; }, ControlEvent::TouchUpInside);
    driver.settle();

    // The point (50, 20) lies inside the 100 by 40 button. The events go straight to the button,
    // with no hit-testing through the window.
    const QPointF inside(50, 20);
    QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
    presented->dismissViewControllerAnimated(false);
    driver.settle();

    // After the dismiss, the button is no longer highlighted, its title is back to the normal
    // gray, and TouchUpInside never fired.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->titleLabel()->textColor(), Color::grayColor());
    EXPECT_EQ(ups, 0);
}
