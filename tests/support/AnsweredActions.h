#pragma once

#include "net/PMHttpTool.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <QStringList>

namespace support {

// While it lives, records the action of each request whose outcome the send call has dealt with
// (its block run, or dropped for an owner that is gone or a log-in that ended): a test waits for
// a reply to have been dealt with instead of for a stretch of time.
class AnsweredActions {
public:
    AnsweredActions() {
        PMHttpTool::whenAnswered(
            [this](const QString& action, std::optional<int>) { actions_ << action; });
    }
    ~AnsweredActions() { PMHttpTool::whenAnswered(nullptr); }
    AnsweredActions(const AnsweredActions&) = delete;
    AnsweredActions& operator=(const AnsweredActions&) = delete;

    bool has(const QString& action) const { return actions_.contains(action); }
    qsizetype count(const QString& action) const { return actions_.count(action); }
    bool waitFor(const QString& action, int timeoutMs = 5000,
                 std::source_location where = std::source_location::current()) {
        return waitUntil([&] { return has(action); }, timeoutMs, where);
    }

private:
    QStringList actions_;
};

} // namespace support
