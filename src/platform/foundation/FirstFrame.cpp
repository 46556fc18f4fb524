#include "platform/foundation/FirstFrame.h"

#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

namespace ns {

namespace {

struct Held {
    bool holding = false;
    std::vector<std::function<void()>> queue;
    std::function<void()> observer;
    // A pending release goes with it.
    std::unique_ptr<QObject> releaseContext;
};

Held& held() {
    static Held state;
    return state;
}

void release() {
    auto& state = held();
    state.holding = false;
    Dispatch::setWhenFreeFirst(false);
    state.releaseContext.reset();
    // Work that a queued item gives runs at once, inside its item: the order stays the given one.
    auto queue = std::move(state.queue);
    state.queue.clear();
    for (auto& work : queue)
        work();
}

// The release of a start that shows no frame.
void releaseAtTheLatest() {
    auto& state = held();
    state.releaseContext = std::make_unique<QObject>();
    QTimer::singleShot(FirstFrame::kLatestMs, state.releaseContext.get(), release);
}

} // namespace

void FirstFrame::hold() {
    auto& state = held();
    if (state.holding || !QCoreApplication::instance())
        return;
    state.holding = true;
    Dispatch::setWhenFreeFirst(true);
    releaseAtTheLatest();
}

void FirstFrame::shown() {
    auto& state = held();
    // What has reached the main thread by now (a reply, a worker's outcome) is in this frame:
    // its blocks run before the held work, which they may join.
    if (state.holding)
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    if (auto observer = std::exchange(state.observer, nullptr))
        observer();
    if (state.holding)
        release();
}

void FirstFrame::whenShown(std::function<void()> observer) {
    held().observer = std::move(observer);
}

void FirstFrame::afterShown(std::function<void()> work) {
    auto& state = held();
    if (state.holding)
        state.queue.push_back(std::move(work));
    else
        work();
}

void FirstFrame::reset() {
    auto& state = held();
    state.holding = false;
    Dispatch::setWhenFreeFirst(false);
    state.queue.clear();
    state.observer = nullptr;
    state.releaseContext.reset();
}

bool FirstFrame::isHeld() {
    return held().holding;
}

} // namespace ns
