#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <utility>

namespace ns {

// Runs `work` on the main thread on a later turn of its event loop, from any thread; `work`, and
// all it holds, is destroyed there once it has run. A queued call of Qt's own frees its functor
// on whichever of the two threads lets go last, the posting one included: the functor here only
// holds a box that the call empties on the main thread. Dropped when the application has gone.
// Header-only: the modules, which link nothing of the program, post their completions with it.
inline void callOnMainThread(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    auto box = std::make_shared<std::function<void()>>(std::move(work));
    QMetaObject::invokeMethod(
        application, [box] { std::exchange(*box, nullptr)(); }, Qt::QueuedConnection);
}

} // namespace ns
