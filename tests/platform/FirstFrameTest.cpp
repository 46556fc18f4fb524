#include "platform/foundation/FirstFrame.h"

#include "platform/foundation/Dispatch.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <thread>

// The held work runs as the first frame is painted, before its pixels: the frame shows what it
// did.
TEST(FirstFrame, HeldWorkRunsInItsOrderAtTheFirstFrameBeforeItIsPainted) {
    QStringList ran;
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("renewal"); });
    ns::FirstFrame::afterShown([&] {
        ran << QStringLiteral("report");
        // Work given while the queue runs goes at once, inside its item.
        ns::FirstFrame::afterShown([&] { ran << QStringLiteral("report sent"); });
    });
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("summary"); });
    EXPECT_TRUE(ran.isEmpty());
    ns::FirstFrame::shown();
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

// The start-up measurement ends at the observer: it runs once, before the held work.
TEST(FirstFrame, TheObserverRunsOnceAtTheFirstFrameBeforeTheHeldWork) {
    QStringList ran;
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("request"); });
    ns::FirstFrame::whenShown([&] { ran << QStringLiteral("frame"); });
    EXPECT_TRUE(ran.isEmpty());
    ns::FirstFrame::shown();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("frame"), QStringLiteral("request")}));
    ns::FirstFrame::shown();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("frame"), QStringLiteral("request")}));
}

// A reply that reached the main thread while the screen was built is dealt with in the first
// frame, after the work held before it; one that comes after the frame waits its turn.
TEST(FirstFrame, WhatReachedTheMainThreadBeforeTheFirstFrameIsInIt) {
    QStringList ran;
    const auto reply = [&](const QString& name) {
        std::thread network([&ran, name] {
            ns::Dispatch::main(
                [&ran, name] { ns::FirstFrame::afterShown([&ran, name] { ran << name; }); });
        });
        network.join();
    };
    ns::FirstFrame::hold();
    ns::FirstFrame::afterShown([&] { ran << QStringLiteral("request"); });
    reply(QStringLiteral("tokenLogin"));
    reply(QStringLiteral("myHome"));
    ns::FirstFrame::whenShown([&] { ran << QStringLiteral("frame"); });
    ns::FirstFrame::shown();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("frame"), QStringLiteral("request"),
                                QStringLiteral("tokenLogin"), QStringLiteral("myHome")}));

    reply(QStringLiteral("late"));
    ns::FirstFrame::shown();
    EXPECT_EQ(ran.size(), 4);
    EXPECT_TRUE(support::waitUntil([&] { return ran.size() == 5; }));
    EXPECT_EQ(ran.last(), QStringLiteral("late"));
}
