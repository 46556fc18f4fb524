/*
 * Tests the shared Application state, animations, segmented and page controls, and scroll view
 * paging. Each check runs straight on the object and reads back its state or the events it sent.
 */
#include "support/Printing.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ui;

// Only web addresses can be opened. A refused open still lands in openedURLs, which is why the
// count is 2 while the handler saw one. reset puts the badge, the state and the opened list back.
TEST(Application, OpeningAddressesIsRecordedAndOutsideAppsAreNeverPresent) {
    support::ScreenDriver driver;
    auto& app = Application::sharedApplication();
    struct Case {
        const char* url;
        bool canOpen;
    };
    for (const Case& c :
         {Case{"https://example.com/app/down", true}, Case{"http://a.b/c", true},
          Case{"mqq://", false}, Case{"weixin://", false}, Case{"tel://10086", false}})
        EXPECT_EQ(app.canOpenURL(QUrl(QString::fromLatin1(c.url))), c.canOpen) << c.url;

    EXPECT_FALSE(app.openURL(QUrl(QStringLiteral("tel://10086"))));
    std::vector<QUrl> handed;
    app.setOpenURLHandler([&](const QUrl& url) {
        handed.push_back(url);
        return true;
    });
    EXPECT_TRUE(app.openURL(QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(app.openedURLs().size(), 2u);
    EXPECT_EQ(handed.size(), 1u);

    app.setApplicationIconBadgeNumber(3);
    app.setApplicationState(ApplicationState::Background);
    EXPECT_EQ(app.keyWindow(), driver.window());
    app.reset();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    EXPECT_TRUE(app.openedURLs().empty());
}

TEST(Animation, EndStateAtOnceAndCompletionLater) {
    support::ScreenDriver driver;
    View view({0, 0, 100, 100});
    bool finished = false;

    // The end state is in place before the call returns, and the completion runs later with true.
    Animation::animateWithDuration(
        0.5, 0.2,
        [&] {
            view.setAlpha(0);
            view.setFrame({0, 0, 50, 50});
        },
        [&](bool done) { finished = done; });

    EXPECT_EQ(view.alpha(), 0);
    EXPECT_EQ(view.frame(), Rect(0, 0, 50, 50));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(support::waitUntil([&] { return finished; }));
}

TEST(SegmentedControl, TapsSelectAndSendValueChanged) {
    SegmentedControl control(
        {QStringLiteral("手机问卷"), QStringLiteral("PC问卷"), QStringLiteral("历史问卷")});
    control.setFrame({10, 0, 300, 30});
    std::vector<int> seen;
    control.addTarget([&] { seen.push_back(control.selectedSegmentIndex()); },
                      ControlEvent::ValueChanged);

    // No segment is selected at first. A tap on index 3 is out of range and returns false. Only
    // the tap on index 2 sent ValueChanged.
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_TRUE(control.tapSegment(2));
    control.setSelectedSegmentIndex(0); // from code: no event
    EXPECT_FALSE(control.tapSegment(3));
    EXPECT_EQ(seen, std::vector<int>{2});
    // The 300-wide control splits into three segments of 100 each. The rect is local, so the
    // frame's x of 10 is left out.
    EXPECT_EQ(control.rectForSegment(1), Rect(100, 0, 100, 30));
}

TEST(PageControl, CurrentPageStaysWithinThePages) {
    PageControl dots({0, 0, 320, 37});
    dots.setNumberOfPages(4);
    struct Case {
        int set;
        int expected;
    };
    // Values are clamped to the page range: 9 becomes 4 - 1 = 3, and -1 becomes 0.
    for (const Case& c : {Case{2, 2}, Case{9, 3}, Case{-1, 0}}) {
        dots.setCurrentPage(c.set);
        EXPECT_EQ(dots.currentPage(), c.expected);
    }
    dots.setHidesForSinglePage(true);
    dots.setNumberOfPages(1);
    EXPECT_TRUE(dots.isHidden());
}

namespace {
class PageWatcher : public ScrollViewDelegate {
public:
    int scrolls = 0;
    int settled = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++settled; }
};
} // namespace

TEST(ScrollView, PagingSnapsToTheNearestPageAndInsetsWidenTheRange) {
    ScrollView scroll({0, 0, 320, 568});
    scroll.setContentSize({320 * 4, 568});
    scroll.setPagingEnabled(true);
    PageWatcher watcher;
    scroll.setDelegate(&watcher);
    auto* page3 = new View({640, 0, 320, 568});
    scroll.addSubview(page3);

    // A drag of -500 leaves the offset at 500, and 500 / 320 ≈ 1.56 snaps to page 2, which is 640.
    // page3, at x 640, then shows at 0. The snap ends in one deceleration callback.
    scroll.beginDragging();
    scroll.dragBy(-500, 0);
    scroll.endDragging();

    EXPECT_EQ(scroll.contentOffset(), Point(640, 0));
    EXPECT_EQ(page3->geometry().x(), 0);
    EXPECT_EQ(watcher.settled, 1);
    EXPECT_GT(watcher.scrolls, 0);

    // A top inset of 54 lets the offset reach y -54. A drag can pull past that, and the end of the
    // drag settles back to -54 while x stays on the page.
    scroll.setContentInset({54, 0, 0, 0});
    EXPECT_EQ(scroll.minimumContentOffset(), Point(0, -54));
    scroll.beginDragging();
    scroll.dragBy(0, 300); // pulled down past the top, as pull-to-refresh reads it
    EXPECT_LT(scroll.contentOffset().y, -54);
    scroll.endDragging();
    EXPECT_EQ(scroll.contentOffset(), Point(640, -54));
}
