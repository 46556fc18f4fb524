#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace svc {

// One call a scripted outside service was asked to make, with its arguments as texts.
struct ServiceCall {
    QString name;
    QStringList arguments;

    bool operator==(const ServiceCall&) const = default;
};

// The journal of a scripted service: its latest calls in order, at most JournalLimit of them,
// so a service that runs as long as the program (a push for every message) keeps a bounded
// journal. Held in memory only and never written to the log (configuration calls carry keys and
// secrets). Safe from any thread.
class CallRecorder {
public:
    static constexpr qsizetype JournalLimit = 500;

    // Const so that a service's const queries are recorded too.
    void record(const QString& name, const QStringList& arguments = {}) const {
        QMutexLocker lock(&mutex_);
        if (calls_.size() >= JournalLimit)
            calls_.removeFirst();
        calls_.append({name, arguments});
    }
    QList<ServiceCall> calls() const {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    // The names of every call, in order.
    QStringList callNames() const {
        QMutexLocker lock(&mutex_);
        QStringList names;
        for (const auto& call : calls_)
            names << call.name;
        return names;
    }
    // The calls of one name, in order.
    QList<ServiceCall> calls(const QString& name) const {
        QMutexLocker lock(&mutex_);
        QList<ServiceCall> found;
        for (const auto& call : calls_)
            if (call.name == name)
                found.append(call);
        return found;
    }
    void clearCalls() {
        QMutexLocker lock(&mutex_);
        calls_.clear();
    }

private:
    mutable QMutex mutex_;
    mutable QList<ServiceCall> calls_;
};

} // namespace svc
