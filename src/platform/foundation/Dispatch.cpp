#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace ns {

void Dispatch::main(std::function<void()> block) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
}

void Dispatch::main(QObject* context, std::function<void()> block) {
    QPointer<QObject> guard(context);
    main([guard, block = std::move(block)] {
        if (guard)
            block();
    });
}

void Dispatch::global(std::function<void()> block) {
    QThreadPool::globalInstance()->start(std::move(block));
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
