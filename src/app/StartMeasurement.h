#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QApplication;

// The start-up measurement of the bench: the program says on its standard output when a start has
// painted what is measured, then quits (its tear-down is not timed).
//
// POLLMINT_EXIT_WHEN_SHOWN: "first frame" on the turn after the first painted frame; the work the
// start held back is dropped. Before each "first frame" line go what the start took by then
// (StartFigures).
//
// POLLMINT_EXIT_WHEN_READY names the actions (comma-separated) whose replies the ready screen
// shows. "first frame" goes out on the turn after the first paint; once each action has been
// answered with success (code 1) and a frame painted after the last (the first frame itself, when
// the replies were in before it), "ready" goes out on the turn after. A start whose action is
// refused or gets no reply, or that is not ready within 20 s, says why on standard error and ends
// with exit code 1.
namespace StartMeasurement {

// Before the app delegate starts the app.
void installFromEnvironment(QApplication& app);

// The verdict on a ready start's answers, told once: nothing when each action was answered with
// success, else what went wrong.
class ReadyAnswers {
public:
    using Verdict = std::function<void(std::optional<QString> failure)>;
    ReadyAnswers(const QStringList& actions, Verdict verdict);
    ~ReadyAnswers();
    ReadyAnswers(const ReadyAnswers&) = delete;
    ReadyAnswers& operator=(const ReadyAnswers&) = delete;

    // Takes the request tool's answers from now on.
    void watch();

private:
    void answered(const QString& action, std::optional<int> code);

    QSet<QString> waiting_;
    Verdict verdict_;
    bool watching_ = false;
};

} // namespace StartMeasurement
