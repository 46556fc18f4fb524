#include "platform/foundation/Dispatch.h"

#include "support/TestEnvironment.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

// Blocks given to the serial queue, from the main thread and from workers at once, each run on
// a worker, one at a time, every thread's blocks in the order that thread gave them.
TEST(Dispatch, SerialBlocksRunOneAtATimeOnAWorkerInTheOrderGiven) {
    constexpr int kPerGiver = 200;
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> onMain{0};
    std::atomic<int> done{0};
    auto block = [&](int tag) {
        return [&, tag] {
            if (running.fetch_add(1) != 0)
                ++overlaps;
            if (ns::Dispatch::isMainThread())
                ++onMain;
            {
                std::lock_guard lock(mutex);
                ran.push_back(tag);
            }
            QThread::yieldCurrentThread();
            running.fetch_sub(1);
            ++done;
        };
    };
    // A worker gives its own numbers (10000 and up) while the main thread gives 0 and up.
    ns::Dispatch::global([&] {
        for (int i = 0; i < kPerGiver; ++i)
            ns::Dispatch::serial(block(10000 + i));
    });
    for (int i = 0; i < kPerGiver; ++i)
        ns::Dispatch::serial(block(i));
    ASSERT_TRUE(support::waitUntil([&] { return done == 2 * kPerGiver; }));

    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(onMain, 0);
    std::vector<int> mains, workers;
    for (int tag : ran)
        (tag < 10000 ? mains : workers).push_back(tag);
    ASSERT_EQ(mains.size(), size_t(kPerGiver));
    ASSERT_EQ(workers.size(), size_t(kPerGiver));
    for (int i = 0; i < kPerGiver; ++i) {
        EXPECT_EQ(mains[i], i);
        EXPECT_EQ(workers[i], 10000 + i);
    }
}
