/*
 * Tests the view layer. Rects keep fractional values, and each view's fractional frame maps to
 * whole-pixel widget geometry. The tests also cover border painting, coordinate conversion,
 * autoresizing, subview order and tags, deferred release and reachability. Layout is deferred
 * until a size changes, and taps on labels reach an ancestor's recognizer. While the font
 * configuration is read during a start, text-measuring layouts wait and are replayed before the
 * first frame paints, matching an eager build exactly.
 */
#include "platform/ui/View.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/ViewController.h"
#include "support/HeldFontReading.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QWindow>
#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

using namespace ui;

TEST(Geometry, RectHelpersKeepFractionalValues) {
    const Rect r(10, 43.5, 300, 0.5);
    // maxY is 43.5 + 0.5 = 44 and midX is 10 + 300 / 2 = 160.
    EXPECT_DOUBLE_EQ(r.maxY(), 44.0);
    EXPECT_DOUBLE_EQ(r.midX(), 160.0);
    // Insets are top, left, bottom, right: x 10 + 2, y 43.5 + 1, width 300 − 2 − 4, height 0.5 − 1
    // − 3 = −3.5, which is not clamped.
    EXPECT_EQ(r.inset({1, 2, 3, 4}), Rect(12, 44.5, 294, -3.5));
    EXPECT_TRUE(r.contains({10, 43.6}));
    // Containment excludes the max edge, and rects that only touch do not intersect.
    EXPECT_FALSE(r.contains({10, 44.0}));
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersects({9.5, 9.5, 1, 1}));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersects({10, 0, 1, 1}));
}

TEST(View, FrameIsTheModelAndTheWidgetCoversItsPixels) {
    View parent({0, 0, 320, 100});
    auto* line = new View({0, 43.5, 320, 0.5});
    parent.addSubview(line);

    EXPECT_EQ(line->frame(), Rect(0, 43.5, 320, 0.5));
    // The half-pixel line at 43.5 widens to cover the whole pixel row 43.
    EXPECT_EQ(line->geometry(), QRect(0, 43, 320, 1));

    line->setCenter({100, 50});
    // The new center gives x = 100 − 320 / 2 = −60 and y = 50 − 0.5 / 2 = 49.75, while bounds keep
    // a zero origin.
    EXPECT_EQ(line->frame(), Rect(-60, 49.75, 320, 0.5));
    EXPECT_EQ(line->bounds(), Rect(0, 0, 320, 0.5));
}

TEST(View, AHairLineKeepsItsPixelRowAboveASiblingThatStartsBelowIt) {
    View bar({0, 0, 320, 50});
    auto* line = new View({0, 0, 320, 0.5});
    auto* button = new View({0, 0.5, 160, 49.5});
    bar.addSubview(line);
    bar.addSubview(button);

    // The line keeps row 0; the button spanning 0.5 to 50 yields that row, starting at 1 and
    // ending at 50.
    EXPECT_EQ(line->geometry(), QRect(0, 0, 320, 1));
    EXPECT_EQ(button->geometry(), QRect(0, 1, 160, 49));
}

TEST(View, BorderIsPaintedAboveTheSubviews) {
    View box({0, 0, 40, 30});
    box.setBackgroundColor(Color::whiteColor());
    box.setBorderColor(Color::rgb(255, 0, 0));
    box.setBorderWidth(1);
    auto* first = new View({0, 0, 40, 30});
    first->setBackgroundColor(Color::rgb(0, 0, 255));
    box.addSubview(first);
    auto* later = new View({0, 0, 40, 30}); // added after the border was set
    later->setBackgroundColor(Color::rgb(0, 0, 255));
    box.addSubview(later);
    box.bringSubviewToFront(first);

    const QImage image = box.grab().toImage();
    // Both blue subviews fill the box, yet the edge pixels stay red, even after a later add and a
    // reorder.
    EXPECT_EQ(image.pixelColor(0, 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(20, 29), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 255));
}

TEST(View, ConvertsRectsBetweenViews) {
    Window window;
    auto* a = new View({10, 20, 100, 100});
    auto* b = new View({5, 5, 50, 50});
    window.addSubview(a);
    a->addSubview(b);

    // nullptr means window coordinates: b sits at (10 + 5, 20 + 5), so (1, 1) becomes (16, 26);
    // relative to a it is (5 + 1, 5 + 1).
    EXPECT_EQ(b->convertRectToView({1, 1, 2, 2}, nullptr), Rect(16, 26, 2, 2));
    EXPECT_EQ(b->convertRectToView({1, 1, 2, 2}, a), Rect(6, 6, 2, 2));
    EXPECT_EQ(a->convertRectFromView({16, 26, 2, 2}, nullptr), Rect(6, 6, 2, 2));
}

TEST(View, AutoresizingFollowsTheSuperviewsSize) {
    View parent({0, 0, 320, 568});
    auto* fill = new View({0, 0, 320, 568});
    fill->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    auto* pinned = new View({10, 500, 50, 20});
    pinned->setAutoresizingMask(AutoresizingMask::FlexibleTopMargin);
    auto* fixed = new View({10, 10, 50, 20});
    parent.addSubview(fill);
    parent.addSubview(pinned);
    parent.addSubview(fixed);

    // The height shrinks by 64. The fill view's height follows (568 − 64), the pinned view keeps
    // its bottom margin (y 500 − 64 = 436), and the fixed view stays put.
    parent.setFrame({0, 64, 320, 504});

    EXPECT_EQ(fill->frame(), Rect(0, 0, 320, 504));
    EXPECT_EQ(pinned->frame(), Rect(10, 436, 50, 20));
    EXPECT_EQ(fixed->frame(), Rect(10, 10, 50, 20));
}

TEST(View, SubviewsKeepTheirOrderAndTagsFindTheFirstDepthFirst) {
    View root({0, 0, 100, 100});
    auto* a = new View;
    auto* b = new View;
    auto* c = new View;
    auto* deep = new View;
    root.addSubview(a);
    root.addSubview(b);
    root.insertSubviewBelowSubview(c, a);
    a->addSubview(deep);
    deep->setTag(888);
    b->setTag(888);

    // Inserting below a puts c first, at the back. viewWithTag searches depth-first, so deep under
    // a is found before b.
    EXPECT_EQ(root.subviews(), (std::vector<View*>{c, a, b}));
    EXPECT_EQ(root.viewWithTag(888), deep);
    EXPECT_EQ(root.viewWithTag(5), nullptr);
    root.bringSubviewToFront(c);
    // bringSubviewToFront moves c to the end of the list.
    EXPECT_EQ(root.subviews(), (std::vector<View*>{a, b, c}));
    EXPECT_EQ(deep->superview(), a);
}

TEST(View, RemovedViewIsReleasedLaterUnlessAddedAgain) {
    View root;
    QPointer<View> dropped = new View;
    QPointer<View> moved = new View;
    root.addSubview(dropped);
    root.addSubview(moved);

    dropped->removeFromSuperview();
    moved->removeFromSuperview();
    root.addSubview(moved);

    // Release is deferred, so a view added again before the loop turns survives.
    EXPECT_TRUE(support::waitUntil([&] { return dropped.isNull(); }));
    EXPECT_FALSE(moved.isNull());
    EXPECT_EQ(moved->superview(), &root);
}

TEST(View, HiddenAlphaAndInteractionDecideReachability) {
    Window window;
    auto* box = new View({0, 0, 100, 100});
    auto* inner = new View({0, 0, 10, 10});
    window.addSubview(box);
    box->addSubview(inner);
    ASSERT_TRUE(inner->isReachable());

    struct Case {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"hidden superview", [&] { box->setHidden(true); }, [&] { box->setHidden(false); }},
        {"transparent superview", [&] { box->setAlpha(0); }, [&] { box->setAlpha(1); }},
        {"no interaction", [&] { box->setUserInteractionEnabled(false); },
         [&] { box->setUserInteractionEnabled(true); }},
    };
    for (const auto& c : cases) {
        c.apply();
        // Reachability depends on every ancestor's hidden state, alpha and interaction, but never
        // writes to the descendant.
        EXPECT_FALSE(inner->isReachable()) << c.name;
        EXPECT_FALSE(inner->isHidden()) << c.name; // its own state stays as it was
        c.undo();
        EXPECT_TRUE(inner->isReachable()) << c.name;
    }
    box->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.5);
    // Any alpha above zero keeps the subtree reachable.
    EXPECT_TRUE(inner->isReachable());
}

namespace {
class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};
} // namespace

TEST(View, LayoutRunsOnceLaterAfterChangesOfSize) {
    CountingView view({0, 0, 10, 10});
    view.layoutIfNeeded();
    ASSERT_EQ(view.layouts, 1);

    view.setFrame({5, 5, 10, 10}); // moves only
    view.layoutIfNeeded();
    // A move without a size change does not call for a new layout.
    EXPECT_EQ(view.layouts, 1);

    view.setFrame({5, 5, 20, 10});
    view.setNeedsLayout();
    // Neither the size change nor setNeedsLayout lays out synchronously; the layout runs once when
    // the event loop turns.
    EXPECT_EQ(view.layouts, 1);
    EXPECT_TRUE(support::waitUntil([&] { return view.layouts == 2; }));
}

TEST(View, TapRecognizerOfAnAncestorTakesTapsOnLabels) {
    View root({0, 0, 100, 100});
    auto* label = new Label({0, 0, 50, 20});
    root.addSubview(label);
    int taps = 0;
    root.addTapGestureRecognizer([&] { ++taps; });

    // The label hands the tap to the ancestor's recognizer; once that recognizer is disabled,
    // nothing takes it, so the count stays at 1.
    EXPECT_NE(label->deliverTapToRecognizers(), nullptr);
    root.gestureRecognizers().front()->setEnabled(false);
    EXPECT_EQ(label->deliverTapToRecognizers(), nullptr);
    EXPECT_EQ(taps, 1);
}

namespace {

// Sizes its title to fit and puts the detail under it, as a screen's layout does; the detail's
// frame is shorter than its line, so it draws past it. Keeps the title's frame at its first paint.
class TitleAndDetail : public View {
public:
    TitleAndDetail() : View({0, 0, 200, 100}) {
        title->setFont(Font::boldSystemFontOfSize(17));
        title->setText(QStringLiteral("问卷调查 Survey"));
        detail->setFont(Font::systemFontOfSize(15));
        detail->setText(QStringLiteral("已有 12 人参加"));
        addSubview(title);
        addSubview(detail);
    }
    void layoutSubviews() override {
        // sizeThatFits measures the text, so this layout depends on the font configuration.
        const Size fit = title->sizeThatFits({frame().width(), frame().height()});
        title->setFrame({0, 0, fit.width, fit.height});
        // A height of 8 is shorter than a 15-point line, so the detail draws past its frame.
        detail->setFrame({0, title->frame().maxY() + 4, frame().width(), 8});
    }
    void drawRect(QPainter&, const Rect&) override {
        // Only the first paint is recorded, which shows whether layout ran before it.
        if (!titleAtFirstPaint)
            titleAtFirstPaint = title->frame();
    }

    Label* title = new Label({0, 0, 10, 10});
    Label* detail = new Label({0, 0, 200, 8});
    std::optional<Rect> titleAtFirstPaint;
};

// A first screen as it is made: a layout asked for at once, and a label outside any layout that
// draws past its frame.
std::unique_ptr<View> firstScreen() {
    auto root = std::make_unique<View>(Rect{0, 0, 320, 200});
    root->setBackgroundColor(Color::whiteColor());
    root->addSubview(new TitleAndDetail);
    // Asking for layout at once is what must wait while the fonts are read.
    root->layoutIfNeeded();
    // A height of 6 is smaller than the text, so this label's room past its frame is also computed
    // from fonts.
    auto* loading = new Label({10, 150, 100, 6});
    loading->setText(QStringLiteral("加载中"));
    root->addSubview(loading);
    return root;
}

} // namespace

// While the start reads the font configuration, the views are made without measuring a text:
// their layouts and a label's room past its frame wait, and come out as they would have.
TEST(View, WhileTheStartReadsTheFontsLayoutsWaitAndComeOutAsEver) {
    // Built before any hold, so it measures normally and gives the reference tree and image.
    const auto eager = firstScreen();
    const QStringList expected = support::viewTree(eager.get());
    const QImage expectedImage = eager->grab().toImage();

    ns::FirstFrame::hold(); // a start's
    // Keeps the font reading pending until letGo.
    support::HeldFontReading reading;
    const auto waited = firstScreen();
    EXPECT_FALSE(Font::isSystemConfigurationRead()); // nothing waited for the reading
    EXPECT_NE(support::viewTree(waited.get()), expected);
    reading.letGo();
    // The reading ended because it was let go, not on its own timer.
    EXPECT_FALSE(reading.endedByItself());
    // Replays the deferred layouts; only after this do the tree and image match the eager build.
    View::layOutWhatWaitedForFonts();
    ns::FirstFrame::reset();
    EXPECT_EQ(support::viewTree(waited.get()), expected);
    EXPECT_EQ(waited->grab().toImage(), expectedImage);
}

// Outside a start's first screen, a text measured while a reading goes on waits for it.
TEST(View, OutsideTheStartsFirstScreenALayoutWaitsForTheReading) {
    support::HeldFontReading reading(std::chrono::milliseconds(200));
    const auto made = firstScreen();
    // Without a first-frame hold, measuring blocks until the 200 ms reading ends by itself.
    EXPECT_TRUE(reading.endedByItself());
    EXPECT_TRUE(Font::isSystemConfigurationRead());
}

// A window shown while the reading goes on paints its first frame with the views laid out: the
// frame waits for the reading (here one that ends by itself).
TEST(View, TheFirstFrameLaysOutWhatWaitedForTheFontsBeforeItPaints) {
    Window before;
    // Exposes the app window first, so the held frame really paints.
    before.makeKeyAndVisible();
    ASSERT_TRUE(support::waitUntil([] {
        return AppWindow::shared().windowHandle() &&
               AppWindow::shared().windowHandle()->isExposed();
    }));
    ns::FirstFrame::hold(); // a start's, let go by the frame
    support::HeldFontReading reading(std::chrono::milliseconds(400));
    Window window;
    auto screen = std::make_shared<ViewController>();
    window.setRootViewController(screen);
    auto* shown = new TitleAndDetail;
    screen->view()->addSubview(shown);
    screen->view()->layoutIfNeeded();
    window.makeKeyAndVisible();

    ASSERT_TRUE(support::waitUntil([&] { return shown->titleAtFirstPaint.has_value(); }));
    EXPECT_TRUE(reading.endedByItself());
    // A width above the initial 10 proves the title was measured before the first paint.
    EXPECT_GT(shown->titleAtFirstPaint->width(), 10);
    EXPECT_EQ(shown->titleAtFirstPaint, shown->title->frame());
    // Painting the frame released the hold; reset clears it for the following tests.
    EXPECT_FALSE(ns::FirstFrame::isHeld());
    ns::FirstFrame::reset();
}
