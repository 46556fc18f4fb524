// While screens change, the window takes no taps: a finger that lands during a push, a pop, a pop
// to the root, a presentation, a dismissal or a new root reaches neither screen.
#include "platform/ui/TransitionHold.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace ui;

namespace {

// A screen that is one button over its whole view, counting the taps that reach it.
class Pad : public ViewController {
public:
    Pad(QString name, std::map<QString, int>& taps) : name_(std::move(name)), taps_(taps) {
        setTitle(name_);
    }

protected:
    void viewDidLoad() override {
        auto* button = new Button(view()->bounds());
        button->setTitle(name_);
        button->setAutoresizingMask(AutoresizingMask::FlexibleWidth |
                                    AutoresizingMask::FlexibleHeight);
        button->addTarget([this] { ++taps_[name_]; }, ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }

private:
    QString name_;
    std::map<QString, int>& taps_;
};

// The screen's middle, where a finger lands.
constexpr Point kFinger{160, 300};

// A finger that lands and lifts without moving, through the window as the window system
// delivers it.
void tapAt(const support::ScreenDriver& driver, Point at) {
    driver.drag(at, at, 1);
}

int total(const std::map<QString, int>& taps) {
    int all = 0;
    for (const auto& [name, count] : taps)
        all += count;
    return all;
}

struct Change {
    const char* what;
    // Shows the screens before the change and answers the change itself.
    std::function<std::function<void()>(support::ScreenDriver&, std::map<QString, int>&)> arrange;
};

} // namespace

TEST(TransitionHold, ATapWhileScreensChangeReachesNeitherScreen) {
    const auto pad = [](const char* name, std::map<QString, int>& taps) {
        return std::make_shared<Pad>(QString::fromLatin1(name), taps);
    };
    const std::vector<Change> changes = {
        {"push",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             auto nav = driver.showInNavigation(pad("A", taps));
             return std::function<void()>(
                 [nav, &taps, pad] { nav->pushViewController(pad("B", taps), true); });
         }},
        {"pop",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             auto nav = driver.showInNavigation(pad("A", taps));
             nav->pushViewController(pad("B", taps), false);
             return std::function<void()>([nav] { nav->popViewControllerAnimated(true); });
         }},
        {"pop to the root",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             auto nav = driver.showInNavigation(pad("A", taps));
             nav->pushViewController(pad("B", taps), false);
             nav->pushViewController(pad("C", taps), false);
             return std::function<void()>([nav] { nav->popToRootViewControllerAnimated(true); });
         }},
        {"present",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             auto root = driver.show(pad("A", taps));
             return std::function<void()>(
                 [root, &taps, pad] { root->presentViewController(pad("P", taps), true); });
         }},
        {"dismiss",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             auto root = driver.show(pad("A", taps));
             root->presentViewController(pad("P", taps), false);
             return std::function<void()>([root] { root->dismissViewControllerAnimated(true); });
         }},
        {"a new root",
         [&](support::ScreenDriver& driver, std::map<QString, int>& taps) {
             driver.show(pad("A", taps));
             return std::function<void()>(
                 [&driver, &taps, pad] { driver.setRoot(pad("R", taps)); });
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        support::ScreenDriver driver;
        std::map<QString, int> taps;
        const std::function<void()> act = change.arrange(driver, taps);
        driver.settle();
        // Before the change a tap lands on the screen shown.
        tapAt(driver, kFinger);
        ASSERT_EQ(total(taps), 1);
        taps.clear();

        // Long enough that the taps below land while it runs, however slow the machine.
        Animation::setDurationScale(4);
        act();
        tapAt(driver, kFinger);
        driver.tap(driver.findButton(driver.topController()->title()));
        EXPECT_TRUE(TransitionHold::isHolding(driver.window()));
        EXPECT_EQ(total(taps), 0) << "the tap reached " << taps.begin()->first.toStdString();

        // Once the change is over the screen shown takes taps again.
        EXPECT_TRUE(driver.waitUntil([&] {
            tapAt(driver, kFinger);
            return total(taps) > 0;
        }));
        EXPECT_EQ(taps[driver.topController()->title()], total(taps));
        Animation::setDurationScale(0);
    }
}

TEST(TransitionHold, AHoldOfTwoSecondsOrMoreEnds) {
    // Timers of two seconds or more may fire a little early; the hold still ends on its time.
    support::ScreenDriver driver;
    std::map<QString, int> taps;
    driver.show(std::make_shared<Pad>(QStringLiteral("A"), taps));
    Animation::setDurationScale(2.2 / TransitionHold::Seconds);
    TransitionHold::hold(driver.window());
    Animation::setDurationScale(0);
    tapAt(driver, kFinger);
    EXPECT_EQ(total(taps), 0);
    EXPECT_TRUE(driver.waitUntil(
        [&] {
            tapAt(driver, kFinger);
            return total(taps) > 0;
        },
        4000));
}
