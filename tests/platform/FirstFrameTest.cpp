#include "platform/foundation/FirstFrame.h"

#include "platform/foundation/Dispatch.h"
#include "support/BusySerialWorker.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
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

// Until the first frame, the pictures its screen names (blocks given to the serial worker when
// free) decode ahead of the worker's ordered blocks (the start's libraries and requests), which
// the frame does not need; from the frame on, the ordered blocks go first again.
TEST(FirstFrame, UntilItIsShownThePicturesGoAheadOfTheSerialWorkersOrderedBlocks) {
    struct Case {
        const char* name;
        bool shown;
        QStringList order;
    };
    const Case cases[] = {
        {"before the frame",
         false,
         {QStringLiteral("picture 1"), QStringLiteral("picture 2"), QStringLiteral("library"),
          QStringLiteral("request")}},
        {"after the frame",
         true,
         {QStringLiteral("library"), QStringLiteral("request"), QStringLiteral("picture 1"),
          QStringLiteral("picture 2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex mutex;
        QStringList ran;
        auto note = [&](const QString& what) {
            return [&, what] {
                std::lock_guard lock(mutex);
                ran << what;
            };
        };
        ns::FirstFrame::hold();
        if (c.shown)
            ns::FirstFrame::shown();
        {
            support::BusySerialWorker busy;
            ns::Dispatch::serial(note(QStringLiteral("library")));
            ns::Dispatch::serialWhenFree(note(QStringLiteral("picture 1")));
            ns::Dispatch::serial(note(QStringLiteral("request")));
            ns::Dispatch::serialWhenFree(note(QStringLiteral("picture 2")));
        }
        ASSERT_TRUE(support::waitUntil([&] {
            std::lock_guard lock(mutex);
            return ran.size() == 4;
        }));
        EXPECT_EQ(ran, c.order);
        ns::FirstFrame::reset();
    }
}
