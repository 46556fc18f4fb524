#pragma once

#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <sched.h>

namespace support {

// Pins every thread of the process to one processor while it lives, so that a thread that hands
// work to another is preempted by it at once; gives every thread the process's mask back after.
class OneProcessor {
public:
    OneProcessor() {
        CPU_ZERO(&saved_);
        if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0) {
            ADD_FAILURE() << "no affinity";
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        setEvery(one);
    }
    ~OneProcessor() { setEvery(saved_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    static void setEvery(const cpu_set_t& mask) {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::sched_setaffinity(task.toInt(), sizeof mask, &mask);
    }
    cpu_set_t saved_;
};

} // namespace support
