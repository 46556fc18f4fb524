/*
 * Drives RefreshHeader and RefreshFooter, strips attached to a ui::ScrollView that run a callback
 * when the list is pulled past or scrolled to their edge. Each strip moves between the Idle,
 * Pulling, Pending and refreshing states and changes the list's content inset. A strip must call
 * back once per refresh, and the tests wait for that call with waitUntil rather than expect it at
 * once. ListOnScreen gives each test a visible window holding a 504-point list with 880 points of
 * content.
 */
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

using kit::RefreshComponent;
using kit::RefreshFooter;
using kit::RefreshHeader;
using State = RefreshComponent::State;

namespace {

// A list of 20 rows of 44 points in a window on screen.
struct ListOnScreen {
    ListOnScreen() {
        window.makeKeyAndVisible();
        list = new ui::ScrollView({0, 64, 320, 504});
        list->setContentSize({320, 880});
        window.addSubview(list);
    }
    // One whole drag, begun and ended, as a finger would make it.
    void pull(double dy) {
        list->beginDragging();
        list->dragBy(0, dy);
        list->endDragging();
    }
    ui::Window window;
    ui::ScrollView* list = nullptr;
};

} // namespace

TEST(RefreshHeader, PullingPastTheStripBeginsOneRefreshUntilItEnds) {
    ListOnScreen screen;
    int calls = 0;
    RefreshHeader* header = RefreshHeader::addToScrollView(screen.list, [&] { ++calls; });
    // The header sits above the content at −54, one strip height.
    EXPECT_EQ(header->frame(), ui::Rect(0, -54, 320, 54));
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉刷新"));

    screen.pull(60); // the content follows at half speed past the edge: 30 points
    EXPECT_EQ(header->state(), State::Idle);

    screen.list->beginDragging();
    // At half speed, 140 points move the content 70, past the 54-point strip, while the finger is
    // still down.
    screen.list->dragBy(0, 140);
    EXPECT_EQ(header->state(), State::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("松开刷新"));
    screen.list->endDragging();

    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新..."));
    // While refreshing, the inset keeps the strip in view: top 54 and offset −54.
    EXPECT_DOUBLE_EQ(screen.list->contentInset().top, 54);
    EXPECT_DOUBLE_EQ(screen.list->contentOffset().y, -54);
    ASSERT_TRUE(support::waitUntil([&] { return calls == 1; }));

    header->beginRefreshing();
    screen.pull(200);
    QCoreApplication::processEvents();
    // A begin or a pull during a refresh does not call back again.
    EXPECT_EQ(calls, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_DOUBLE_EQ(screen.list->contentInset().top, 0);
    // Ending gives back both the inset and the offset.
    EXPECT_DOUBLE_EQ(screen.list->contentOffset().y, 0);
}

TEST(RefreshHeader, BeginOnAViewNotOnScreenStartsOnceItIsShown) {
    ui::Window window;
    window.makeKeyAndVisible();
    auto* list = new ui::ScrollView({0, 0, 320, 568});
    int calls = 0;
    RefreshHeader* header = RefreshHeader::addToScrollView(list, [&] { ++calls; });

    header->beginRefreshing();
    header->beginRefreshing();
    // A list off screen cannot show the strip, so the begin waits as Pending, and the second begin
    // adds no second call.
    EXPECT_EQ(header->state(), State::Pending);

    window.addSubview(list);

    ASSERT_TRUE(support::waitUntil([&] { return calls == 1; }));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -54);
}

TEST(RefreshFooter, ReachingTheEndLoadsMoreOnceAndRemovalGivesBackTheInset) {
    ListOnScreen screen;
    screen.list->setContentInset({0, 0, 49, 0});
    int calls = 0;
    RefreshFooter* footer = RefreshFooter::addToScrollView(screen.list, [&] { ++calls; });
    // The footer sits just under the content at 880 and adds its 44 points to the 49 points of
    // bottom inset already set.
    EXPECT_EQ(footer->frame(), ui::Rect(0, 880, 320, 44));
    EXPECT_DOUBLE_EQ(screen.list->contentInset().bottom, 49 + 44);

    // With 93 points of bottom inset the end lies at 880 + 93 − 504 = 469, beyond 200.
    screen.pull(-200); // not yet at the end
    EXPECT_EQ(footer->state(), State::Idle);
    screen.pull(-600);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("正在加载..."));
    footer->beginRefreshing();
    ASSERT_TRUE(support::waitUntil([&] { return calls == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    footer->endRefreshing();
    screen.list->setContentSize({320, 1320}); // the next page arrived
    // The footer follows the content size to the new end.
    EXPECT_DOUBLE_EQ(footer->frame().y(), 1320);

    RefreshFooter::removeFromScrollView(screen.list);
    EXPECT_EQ(RefreshFooter::footerOf(screen.list), nullptr);
    // Removal takes back only the footer's 44 points, leaving the 49 set before.
    EXPECT_DOUBLE_EQ(screen.list->contentInset().bottom, 49);

    RefreshFooter* again = RefreshFooter::addToScrollView(screen.list, [&] { ++calls; });
    EXPECT_EQ(RefreshFooter::footerOf(screen.list), again);
    EXPECT_DOUBLE_EQ(screen.list->contentInset().bottom, 49 + 44);
}

TEST(RefreshFooter, AShortListAtRestAsksForNothingButATapLoadsMore) {
    ListOnScreen screen;
    // 132 points, three rows, is shorter than the 504-point list, so there is nothing to scroll
    // to.
    screen.list->setContentSize({320, 132});
    int calls = 0;
    RefreshFooter* footer = RefreshFooter::addToScrollView(screen.list, [&] { ++calls; });
    screen.list->setContentOffset({0, 0});
    screen.pull(40); // a pull down
    EXPECT_EQ(footer->state(), State::Idle);

    footer->deliverTapToRecognizers();

    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_TRUE(support::waitUntil([&] { return calls == 1; }));
}

TEST(RefreshComponent, StateTextsSpanTheListAndArePainted) {
    ListOnScreen screen;
    std::vector<RefreshComponent*> strips = {RefreshHeader::addToScrollView(screen.list, [] {}),
                                             RefreshFooter::addToScrollView(screen.list, [] {})};
    for (RefreshComponent* strip : strips) {
        // The state label spans the whole strip.
        EXPECT_EQ(strip->stateLabel()->frame(), ui::Rect(0, 0, 320, strip->frame().height()));
        const QImage image = strip->grab().toImage();
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixelColor(x, image.height() / 2).lightness() < 160;
        EXPECT_TRUE(inked) << strip->stateLabel()->text().toStdString();
    }
}

TEST(RefreshComponent, AStripAndItsListMayGoInEitherOrder) {
    ListOnScreen screen;
    int calls = 0;
    RefreshHeader* header = RefreshHeader::addToScrollView(screen.list, [&] { ++calls; });
    QPointer<RefreshFooter> footer = RefreshFooter::addToScrollView(screen.list, [&] { ++calls; });

    // A strip deleted on its own: the list goes on resizing, showing and scrolling without it.
    delete header;
    // Resizing, hiding and showing the list after the header is deleted must not reach the deleted
    // strip.
    screen.list->setFrame({0, 64, 320, 480});
    screen.list->hide();
    screen.list->show();
    // Without the 49-point inset the end of the 480-point list lies at 880 + 44 − 480 = 444, so
    // the first pull falls short and the second reaches it.
    screen.pull(-200);
    screen.pull(-600);
    ASSERT_TRUE(support::waitUntil([&] { return calls == 1; })) << "the footer still loads more";

    // The list deleted with its footer refreshing: the strip goes with it.
    ASSERT_TRUE(footer->isRefreshing());
    delete screen.list;
    // The footer is deleted along with the list, so the QPointer turns null.
    EXPECT_TRUE(footer.isNull());
}
