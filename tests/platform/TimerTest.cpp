/*
 * Tests ns::Timer against a fixed ns::Clock. Each test starts from the time set in SetUp and
 * schedules timers with intervals in seconds. It then moves the clock in milliseconds with
 * Clock::advance, and the firings are observed inside those calls. The tests check the count per
 * interval passed and stopping by invalidate, by a one-shot firing or by the owner's destruction,
 * including invalidation from inside the timer's own block.
 */
#include "platform/foundation/Timer.h"
#include "platform/foundation/Clock.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ClockTimer : public ::testing::Test {
protected:
    // Fixing the clock before every test makes firings depend only on advance calls, never on wall
    // time.
    void SetUp() override { ns::Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(9, 0))); }
    QObject owner;
};

TEST_F(ClockTimer, FiresOncePerIntervalThatTheClockPassesOver) {
    int ticks = 0;
    // With a 0.5 s interval, 499 ms passes no boundary and the 500th ms fires once. The next 1600
    // ms reach 2100 ms, crossing 1000, 1500 and 2000, for four in all.
    ns::Timer::scheduledTimer(0.5, true, &owner, [&] { ++ticks; });
    ns::Clock::advance(499);
    EXPECT_EQ(ticks, 0);
    ns::Clock::advance(1);
    EXPECT_EQ(ticks, 1);
    ns::Clock::advance(1600);
    EXPECT_EQ(ticks, 4);
    // A fixed clock that does not move fires nothing, however long the loop runs.
    support::waitUntil([] { return false; }, 600);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ClockTimer, StopsWhenInvalidatedOnceFiredOrItsOwnerIsGone) {
    struct Case {
        const char* name;
        bool repeats;
        std::function<void(ns::Timer*, std::unique_ptr<QObject>&)> stop;
        int expected;
    };
    const Case cases[] = {
        {"invalidated", true, [](ns::Timer* t, auto&) { t->invalidate(); }, 1},
        {"one-shot", false, [](ns::Timer*, auto&) {}, 1},
        {"owner gone", true, [](ns::Timer*, auto& o) { o.reset(); }, 1},
    };
    for (const Case& c : cases) {
        auto context = std::make_unique<QObject>();
        int ticks = 0;
        // QPointer turns null if the timer object is destroyed, so the final check accepts a timer
        // that is either gone or invalid.
        QPointer<ns::Timer> timer =
            ns::Timer::scheduledTimer(1.0, c.repeats, context.get(), [&] { ++ticks; });
        // The first second fires each case once; the stop then comes before five more seconds
        // pass.
        ns::Clock::advance(1000);
        c.stop(timer, context);
        ns::Clock::advance(5000);
        EXPECT_EQ(ticks, c.expected) << c.name;
        EXPECT_TRUE(!timer || !timer->isValid()) << c.name;
    }
}

TEST_F(ClockTimer, ABlockMayInvalidateItsOwnTimer) {
    int ticks = 0;
    ns::Timer* timer = nullptr;
    timer = ns::Timer::scheduledTimer(1.0, true, &owner, [&] {
        if (++ticks == 2)
            timer->invalidate();
    });
    // Ten seconds would cross ten intervals; the block invalidates on its second run, so the count
    // stops at 2.
    ns::Clock::advance(10000);
    EXPECT_EQ(ticks, 2);
}

} // namespace
