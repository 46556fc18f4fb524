#include "platform/foundation/Dispatch.h"

#include "support/BusySerialWorker.h"
#include "support/OneProcessor.h"
#include "support/Printing.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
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

// Blocks that may come late wait while an ordered block waits, and keep their own order; the
// worker runs them one at a time with the others, and waitForSerial() does not wait for them.
TEST(Dispatch, BlocksGivenWhenFreeRunOnlyWhileNoOrderedBlockWaits) {
    std::mutex mutex;
    std::vector<QString> ran;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    auto note = [&](const QString& what) {
        return [&, what] {
            if (running.fetch_add(1) != 0)
                ++overlaps;
            {
                std::lock_guard lock(mutex);
                ran.push_back(what);
            }
            running.fetch_sub(1);
        };
    };
    {
        support::BusySerialWorker busy;
        ns::Dispatch::serialWhenFree(note(QStringLiteral("picture 1")));
        ns::Dispatch::serial(note(QStringLiteral("request 1")));
        ns::Dispatch::serialWhenFree(note(QStringLiteral("picture 2")));
        ns::Dispatch::serial(note(QStringLiteral("request 2")));
    }
    ASSERT_TRUE(support::waitUntil([&] {
        std::lock_guard lock(mutex);
        return ran.size() == 4;
    }));
    EXPECT_EQ(ran,
              (std::vector<QString>{QStringLiteral("request 1"), QStringLiteral("request 2"),
                                    QStringLiteral("picture 1"), QStringLiteral("picture 2")}));
    EXPECT_EQ(overlaps, 0);

    support::BusySerialWorker busy;
    std::promise<void> letGo;
    ns::Dispatch::serialWhenFree([held = letGo.get_future().share()] { held.wait(); });
    busy.letGo();
    // Returns although the late block still holds the worker.
    auto waited = std::async(std::launch::async, [] { ns::Dispatch::waitForSerial(); });
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    letGo.set_value();
}

// A thread that keeps working while it gives blocks to workers never has them run on its own
// core, where the two would take turns: a new worker starts on its maker's core and a woken one
// on the core it last ran on. Each worker may still use every core afterwards. So for every way
// of giving a block to another thread.
TEST(Dispatch, WorkersRunOnAnotherCoreThanTheirBusyGiver) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "one core";
    struct Given {
        int giversCore = -1;
        int giversCoreAfter = -1;
        int ranOn = -1;
        int coresAfter = 0;
    };
    const std::vector<std::pair<const char*, void (*)(std::function<void()>)>> ways = {
        {"global", ns::Dispatch::global}, {"newThread", ns::Dispatch::newThread}};
    for (const auto& [way, give] : ways) {
        SCOPED_TRACE(way);
        constexpr int kBlocks = 12;
        std::vector<Given> given(kBlocks);
        // The giver keeps its core busy for a while before each block is given (the main thread
        // well into building a screen) and until the block has run.
        std::thread giver([&, give = give] {
            for (Given& g : given) {
                const auto busyUntil =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
                while (std::chrono::steady_clock::now() < busyUntil)
                    ;
                std::atomic<bool> ran{false};
                g.giversCore = sched_getcpu();
                give([&g, &ran] {
                    g.ranOn = sched_getcpu();
                    cpu_set_t after;
                    CPU_ZERO(&after);
                    sched_getaffinity(0, sizeof after, &after);
                    g.coresAfter = CPU_COUNT(&after);
                    ran = true;
                });
                while (!ran)
                    ;
                g.giversCoreAfter = sched_getcpu();
            }
        });
        giver.join();

        int judged = 0;
        for (const Given& g : given) {
            EXPECT_EQ(g.coresAfter, CPU_COUNT(&allowed));
            // A giver moved by the system while it waited says nothing about the worker.
            if (g.giversCore != g.giversCoreAfter)
                continue;
            ++judged;
            EXPECT_NE(g.ranOn, g.giversCore);
        }
        EXPECT_GT(judged, 0);
    }
}

namespace {

class CountingPaints : public QWidget {
public:
    int paints = 0;
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (onPaint)
            onPaint();
    }
};

} // namespace

// A block given after a window was asked to repaint runs once the window has painted, after
// what the paint gave main(); a block given to main() at the same moment runs before that paint.
TEST(Dispatch, ABlockAfterPaintRunsOnceTheWindowHasPainted) {
    CountingPaints window;
    window.resize(60, 40);
    window.show();
    ASSERT_TRUE(support::waitUntil([&] { return window.paints > 0; }));
    const int before = window.paints;

    QStringList seen;
    window.onPaint = [&] {
        ns::Dispatch::main([&] { seen.push_back(QStringLiteral("given by the paint")); });
    };
    window.update();
    ns::Dispatch::mainAfterPaint(
        [&] { seen.push_back(QStringLiteral("after paint: %1").arg(window.paints - before)); });
    ns::Dispatch::main(
        [&] { seen.push_back(QStringLiteral("main: %1").arg(window.paints - before)); });
    ASSERT_TRUE(support::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("main: 0"), QStringLiteral("given by the paint"),
                                 QStringLiteral("after paint: 1")}));
}

// A block given to the main thread from a worker, and all it holds, is destroyed on the main
// thread once it has run: what a worker hands over (a screen, say) never goes on the worker. Every
// thread on one processor and the worker beneath the main thread, so that the main thread runs
// each block while its giver is still in the call that gave it.
TEST(Dispatch, ABlockGivenFromAWorkerIsDestroyedOnTheMainThread) {
    struct Held {
        Held(std::thread::id main, std::atomic<int>& elsewhere)
            : main(main), elsewhere(elsewhere) {}
        std::thread::id main;
        std::atomic<int>& elsewhere;
        ~Held() {
            if (std::this_thread::get_id() != main)
                ++elsewhere;
        }
    };
    static constexpr int kBlocks = 2000;
    std::atomic<int> elsewhere{0};
    int ran = 0;
    const std::thread::id main = std::this_thread::get_id();
    {
        support::OneProcessor pinned;
        QEventLoop loop;
        std::thread worker([&] {
            // Beneath the main thread, which then takes the processor as soon as a block wakes it.
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
            for (int i = 0; i < kBlocks; ++i)
                ns::Dispatch::main([held = std::make_shared<Held>(main, elsewhere), &ran, &loop] {
                    if (++ran == kBlocks)
                        loop.quit();
                });
        });
        // The main thread sleeps in its event loop, as the program's does: each block wakes it.
        QTimer::singleShot(support::scaledMs(20000), &loop, &QEventLoop::quit);
        loop.exec();
        worker.join();
        EXPECT_EQ(ran, kBlocks);
    }
    EXPECT_EQ(elsewhere, 0);
}
