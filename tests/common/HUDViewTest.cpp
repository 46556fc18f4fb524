/*
 * Tests HUDView, the loading overlay that covers the key window. A static show adds a single
 * overlay holding a grey disc, a 40-frame animation and a label. A 500 ms timer cycles the label's
 * text through statusArryM, and hide removes the overlay and stops the timer. currentOverlay
 * returns the standing overlay, a second show while one stands changes nothing, and without a key
 * window show does nothing. installAsLoadingOverlay makes LoadingOverlay's show and hide use this
 * overlay.
 */
#include "common/widgets/HUDView.h"
#include "net/LoadingOverlay.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the window's direct subviews that are HUDViews, to tell whether a show added one.
int overlaysOn(const ui::Window& window) {
    int count = 0;
    for (ui::View* child : window.subviews())
        count += qobject_cast<HUDView*>(child) ? 1 : 0;
    return count;
}

} // namespace

TEST(HUDView, CoversTheKeyWindowWithTheDiscAnimationAndLabel) {
    ui::Window window;
    window.makeKeyAndVisible();

    HUDView::showHUDViewWithtitle(QStringLiteral("登录中"));

    HUDView* overlay = HUDView::currentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->superview(), &window);
    EXPECT_EQ(overlay->tag(), 888);
    EXPECT_EQ(overlay->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_TRUE(overlay->isUserInteractionEnabled());
    // The 100-point disc is centred in the overlay's 320 by 568 frame: (320-100)/2 = 110 and
    // (568-100)/2 = 234.
    EXPECT_EQ(overlay->disc()->frame(), ui::Rect(110, 234, 100, 100));
    EXPECT_DOUBLE_EQ(overlay->disc()->cornerRadius(), 50);
    EXPECT_TRUE(overlay->disc()->clipsToBounds());
    EXPECT_EQ(overlay->disc()->image().toQImage().pixelColor(0, 0), QColor(102, 102, 102));
    // The 50-point animation is centred across the disc at x 25, and the label spans the disc's
    // full 100-point width below it.
    EXPECT_EQ(overlay->animationView()->frame(), ui::Rect(25, 15, 50, 50));
    EXPECT_EQ(overlay->animationView()->animationImages().size(), 40);
    EXPECT_DOUBLE_EQ(overlay->animationView()->animationDuration(), 2.8);
    EXPECT_TRUE(overlay->animationView()->isAnimating());
    EXPECT_EQ(overlay->statusLabel()->frame(), ui::Rect(0, 70, 100, 20));
    // The label starts on a fixed loading text, not the title. statusArryM holds the title
    // followed by one to three dots, for the timer to cycle through.
    EXPECT_EQ(overlay->statusLabel()->text(), QStringLiteral("加载中."));
    EXPECT_EQ(overlay->statusLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(overlay->statusArryM(),
              QStringList({QStringLiteral("登录中"), QStringLiteral("登录中."),
                           QStringLiteral("登录中.."), QStringLiteral("登录中...")}));
    EXPECT_TRUE(overlay->timer()->isActive());
    EXPECT_EQ(overlay->timer()->interval(), 500);
}

TEST(HUDView, EmptyTitleCyclesDotsAfterTheFirstText) {
    ui::Window window;
    window.makeKeyAndVisible();
    HUDView::showHUDViewWithtitle(QString());
    HUDView* overlay = HUDView::currentOverlay();
    ASSERT_NE(overlay, nullptr);

    // With an empty title, statusArryM is the empty text plus one to three dots. After the fixed
    // first text, each adChange steps to ".", "..", "...", then the empty text, and wraps back to
    // ".".
    QStringList shown{overlay->statusLabel()->text()};
    for (int tick = 0; tick < 5; ++tick) {
        overlay->adChange();
        shown << overlay->statusLabel()->text();
    }

    EXPECT_EQ(shown,
              QStringList({QStringLiteral("加载中."), QStringLiteral("."), QStringLiteral(".."),
                           QStringLiteral("..."), QString(), QStringLiteral(".")}));
}

TEST(HUDView, SecondShowKeepsTheStandingOverlayAndItsTexts) {
    ui::Window window;
    window.makeKeyAndVisible();
    HUDView::showHUDViewWithtitle(QStringLiteral("first"));
    HUDView::showHUDViewWithtitle(QStringLiteral("second"));

    // A single overlay stands, and its texts come from the first title; the second title is
    // dropped.
    EXPECT_EQ(overlaysOn(window), 1);
    EXPECT_EQ(HUDView::currentOverlay()->statusArryM().first(), QStringLiteral("first"));
}

TEST(HUDView, HideRemovesTheOverlayAndItsTimerAndANewShowStartsAfresh) {
    ui::Window window;
    window.makeKeyAndVisible();
    HUDView::hideHUDView(); // nothing standing: nothing happens
    HUDView::showHUDViewWithtitle(QStringLiteral("A"));
    QPointer<HUDView> first = HUDView::currentOverlay();
    first->adChange();
    QPointer<QTimer> timer = first->timer();

    HUDView::hideHUDView();

    EXPECT_EQ(overlaysOn(window), 0);
    // The timer may already be deleted or only stopped; either passes.
    EXPECT_TRUE(timer.isNull() || !timer->isActive());
    // The overlay is deleted later, so the test waits for its QPointer to clear. Then a new show
    // must start again at the fixed text with its own title.
    ASSERT_TRUE(support::waitUntil([&] { return first.isNull(); }));
    HUDView::showHUDViewWithtitle(QStringLiteral("B"));
    EXPECT_EQ(HUDView::currentOverlay()->statusLabel()->text(), QStringLiteral("加载中."));
    EXPECT_EQ(HUDView::currentOverlay()->statusArryM().first(), QStringLiteral("B"));
}

TEST(HUDView, InstalledAsTheLoadingOverlayOfRequests) {
    ui::Window window;
    window.makeKeyAndVisible();
    HUDView::installAsLoadingOverlay();

    LoadingOverlay::show(QString());
    EXPECT_EQ(overlaysOn(window), 1);
    LoadingOverlay::hide();
    EXPECT_EQ(overlaysOn(window), 0);
    // LoadingOverlay's installed overlay is set through a static call, so the test sets it back to
    // nullptr for the tests after it.
    LoadingOverlay::install(nullptr);
}

TEST(HUDView, WithoutAKeyWindowNothingIsShown) {
    ui::Window shown; // on screen, but not the key window
    shown.setHidden(false);
    // A visible window is not enough: show needs a key window, and none exists yet.
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);

    HUDView::showHUDViewWithtitle(QStringLiteral("x"));

    EXPECT_EQ(overlaysOn(shown), 0);
    shown.makeKeyAndVisible();
    HUDView::showHUDViewWithtitle(QStringLiteral("x"));
    EXPECT_EQ(overlaysOn(shown), 1) << "the same call shows it once a key window exists";
}
