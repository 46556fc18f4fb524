#include "platform/foundation/Dispatch.h"

#include "platform/foundation/MainThreadCall.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <utility>
#include <vector>

namespace ns {

void Dispatch::main(std::function<void()> block) {
    callOnMainThread(std::move(block));
}

namespace {

// A block posted at the priority of the windows' update requests: equal priorities keep their
// order, so it comes after the repaints asked for before it.
class LowPriorityBlock : public QObject {
public:
    explicit LowPriorityBlock(std::function<void()> block) : block_(std::move(block)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        deleteLater();
        // Once more round the loop: what the repaints gave the main thread goes first.
        if (auto block = std::exchange(block_, nullptr))
            Dispatch::main(std::move(block));
        return true;
    }

private:
    std::function<void()> block_;
};

} // namespace

void Dispatch::mainAfterPaint(std::function<void()> block) {
    Q_ASSERT(isMainThread());
    // The application's child: a block still waiting when the application goes goes with it.
    auto* carrier = new LowPriorityBlock(std::move(block));
    carrier->setParent(QCoreApplication::instance());
    QCoreApplication::postEvent(carrier, new QEvent(QEvent::User), Qt::LowEventPriority);
}

void Dispatch::main(QObject* context, std::function<void()> block) {
    QPointer<QObject> guard(context);
    main([guard, block = std::move(block)] {
        if (guard)
            block();
    });
}

namespace {

// A new worker starts on the core of the thread that made it, and a woken one on the core it
// last ran on; while the giver keeps working there, the two take turns on one core and the
// giver (the main thread building a screen, say) waits for the worker's slices. A block that
// finds itself on its giver's core moves the worker to another one it may use; the worker may
// then go anywhere it could before.
void leaveCore(int giversCore) {
    if (giversCore < 0 || sched_getcpu() != giversCore)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2 ||
        !CPU_ISSET(giversCore, &allowed))
        return;
    cpu_set_t others = allowed;
    CPU_CLR(giversCore, &others);
    if (sched_setaffinity(0, sizeof others, &others) == 0)
        sched_setaffinity(0, sizeof allowed, &allowed);
}

} // namespace

void Dispatch::global(std::function<void()> block) {
    QThreadPool::globalInstance()->start([giversCore = sched_getcpu(), block = std::move(block)] {
        leaveCore(giversCore);
        block();
    });
}

void Dispatch::newThread(std::function<void()> block) {
    // Joined at the process's exit, after main() has returned.
    struct Threads {
        std::mutex mutex;
        std::vector<pthread_t> started;
        ~Threads() {
            for (pthread_t thread : started)
                pthread_join(thread, nullptr);
        }
    };
    static Threads threads;
    // A new thread begins on its maker's core, where it would wait for the busy maker to give
    // way: it is made with the maker's other cores only, so it begins on one of them at once,
    // then takes back every core the maker has.
    struct Start {
        std::function<void()> block;
        cpu_set_t allowed;
        bool narrowed = false;
    };
    auto start = std::make_unique<Start>();
    start->block = std::move(block);
    CPU_ZERO(&start->allowed);
    const int giversCore = sched_getcpu();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0 &&
        CPU_COUNT(&start->allowed) >= 2 && giversCore >= 0 &&
        CPU_ISSET(giversCore, &start->allowed)) {
        cpu_set_t others = start->allowed;
        CPU_CLR(giversCore, &others);
        start->narrowed = pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0;
    }
    std::lock_guard lock(threads.mutex);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attributes,
        [](void* given) -> void* {
            std::unique_ptr<Start> start(static_cast<Start*>(given));
            if (start->narrowed)
                sched_setaffinity(0, sizeof start->allowed, &start->allowed);
            start->block();
            return nullptr;
        },
        start.get());
    pthread_attr_destroy(&attributes);
    if (made != 0)
        throw std::system_error(made, std::generic_category(), "a new thread");
    start.release();
    threads.started.push_back(thread);
}

namespace {

struct SerialQueue {
    std::mutex mutex;
    std::condition_variable ran;
    std::deque<std::function<void()>> blocks;
    // Taken only when `blocks` is empty, or first while `whenFreeFirst`; not counted in `given`
    // and `done`.
    std::deque<std::function<void()>> whenFree;
    bool whenFreeFirst = false;
    bool draining = false;
    quint64 given = 0;
    quint64 done = 0;
};

// Never destroyed: a store that goes at the process's exit still waits on it.
SerialQueue& serialQueue() {
    static auto* queue = new SerialQueue;
    return *queue;
}

// Runs the queue's blocks on this worker until both lanes are empty, the ordered ones first.
void drainSerialQueue() {
    auto& queue = serialQueue();
    std::unique_lock lock(queue.mutex);
    while (!queue.blocks.empty() || !queue.whenFree.empty()) {
        const bool ordered =
            !queue.blocks.empty() && !(queue.whenFreeFirst && !queue.whenFree.empty());
        auto& lane = ordered ? queue.blocks : queue.whenFree;
        std::function<void()> block = std::move(lane.front());
        lane.pop_front();
        lock.unlock();
        block();
        // What the block holds goes before the block counts as run.
        block = nullptr;
        lock.lock();
        if (ordered) {
            ++queue.done;
            queue.ran.notify_all();
        }
    }
    queue.draining = false;
}

void startDraining(SerialQueue& queue) {
    if (!std::exchange(queue.draining, true))
        Dispatch::global(drainSerialQueue);
}

} // namespace

void Dispatch::serial(std::function<void()> block) {
    auto& queue = serialQueue();
    std::lock_guard lock(queue.mutex);
    queue.blocks.push_back(std::move(block));
    ++queue.given;
    startDraining(queue);
}

void Dispatch::serialWhenFree(std::function<void()> block) {
    auto& queue = serialQueue();
    std::lock_guard lock(queue.mutex);
    queue.whenFree.push_back(std::move(block));
    startDraining(queue);
}

void Dispatch::setWhenFreeFirst(bool first) {
    auto& queue = serialQueue();
    std::lock_guard lock(queue.mutex);
    queue.whenFreeFirst = first;
}

void Dispatch::waitForSerial() {
    auto& queue = serialQueue();
    std::unique_lock lock(queue.mutex);
    const quint64 given = queue.given;
    queue.ran.wait(lock, [&] { return queue.done >= given; });
}

void Dispatch::after(double seconds, QObject* context, std::function<void()> block) {
    const int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000.0 + 0.5);
    QObject* target = context ? context : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ms, guard = QPointer<QObject>(target), block = std::move(block)] {
            if (guard)
                QTimer::singleShot(ms, guard.data(), block);
        },
        Qt::QueuedConnection);
}

bool Dispatch::isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace ns
