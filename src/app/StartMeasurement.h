#pragma once

class QApplication;

// The start-up measurement of the bench: the program says on its standard output when a start has
// painted what is measured, then quits (its tear-down is not timed).
//
// POLLMINT_EXIT_WHEN_SHOWN: "first frame" on the turn after the first painted frame; the work the
// start held back is dropped.
//
// POLLMINT_EXIT_WHEN_READY names the actions (comma-separated) whose replies the ready screen
// shows. "first frame" goes out on the turn after the first paint; once each action has been
// answered and a frame painted after the last (the first frame itself, when the replies were in
// before it), "ready" goes out on the turn after. A start that is not ready within 20 s says so on
// standard error and ends with exit code 1.
namespace StartMeasurement {

// Before the app delegate starts the app.
void installFromEnvironment(QApplication& app);

} // namespace StartMeasurement
