#include "platform/foundation/FirstFrame.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FirstFrame, HeldWorkRunsInItsOrderOnTheTurnAfterTheFirstFrame) {
    QStringList ran;
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("renewal"); });
    ns::FirstFrame::afterShown([&] {
        ran << QStringLiteral("report");
        // Work given while the queue runs goes at once, inside its item.
        ns::FirstFrame::afterShown([&] { ran << QStringLiteral("report sent"); });
    });
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("summary"); });
    ns::FirstFrame::shown();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(ns::FirstFrame::isHeld());

    ASSERT_TRUE(support::waitUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("renewal"), QStringLiteral("report"),
                                QStringLiteral("report sent"), QStringLiteral("summary")}));
    EXPECT_FALSE(ns::FirstFrame::isHeld());
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("later"); });
    EXPECT_EQ(ran.last(), QStringLiteral("later"));
}

TEST(FirstFrame, AStartThatShowsNoFrameLetsItsWorkGoAtTheLatestAfterASecond) {
    bool ran = false;
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(support::waitUntil([&] { return ran; }, 3 * ns::FirstFrame::kLatestMs));
}

// What the observer puts on the next turn (the start-up measurement's line) comes before the
// held work too.
TEST(FirstFrame, TheObserverRunsOnceAtTheFirstFrameBeforeTheHeldWork) {
    QStringList ran;
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("request"); });
    ns::FirstFrame::whenShown([&] {
        ran << QStringLiteral("frame");
        QTimer::singleShot(0, [&] { ran << QStringLiteral("said"); });
    });
    EXPECT_TRUE(ran.isEmpty());
    ns::FirstFrame::shown();
    EXPECT_EQ(ran, QStringList{QStringLiteral("frame")});
    ASSERT_TRUE(support::waitUntil([&] { return ran.size() > 2; }));
    ns::FirstFrame::shown();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("frame"), QStringLiteral("said"),
                                QStringLiteral("request")}));
}
