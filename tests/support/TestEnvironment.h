#pragma once

#include <QByteArray>
#include <QColor>
#include <QEventLoop>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <source_location>

class QTemporaryDir;

namespace support {

// Gives every test a fresh data root and keychain and a clean platform state.
class FreshStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
};

// With POLLMINT_ROUND_RSS set, prints "round N rss_kib K" on standard error after each round of
// --gtest_repeat: the resident size of the process then (scripts/walk-rounds reads it).
class RoundMemoryListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestIterationEnd(const ::testing::UnitTest&, int iteration) override;
};

// The current test's temporary folder (data root and keychain live inside it).
QString testFolder();

// Forgets every process-wide platform state, as a new process would start: the settings store,
// notifications, the clock, the agent, the pictures in memory, and (resetAppState) every installed
// service, the loading overlay and the screen routes. Runs before and after every test, so fixtures
// install what they need and leave the uninstalling to it.
void resetPlatformState();
void resetAppState();

// Registers the routes between the feature areas as the app does at start-up, so a screen opens
// another area's real screen. resetAppState does it for every test; the log-in, sign-up, start
// page and account page routes stay stand-ins until a test registers them
// (`AppScreens::registerAll` for all of them).
void registerScreenRoutes();

// Hooks that other layers register to be reset between tests and on a simulated restart.
void addResetHook(std::function<void()> hook);

// How many times its nominal length every wait of the tests may take on this run: several times
// under the sanitizers, more while the machine is loaded (the load average over the processors
// this process may use, at the first wait). POLLMINT_TEST_TIME_SCALE sets it outright. Every wait
// helper of the tests takes its deadline from here.
double deadlineScale();
// `nominalMs` stretched by deadlineScale().
int scaledMs(int nominalMs);

// One pass of the event loop as the program's own running loop takes it: the events that are
// due (for at most `maxMs` when given), then the deletions asked for with deleteLater. The tests
// turn the loop by hand from main, where no loop runs, and there Qt keeps a deleteLater made
// outside an event handler for a loop that never comes: the web engine's, for the drawing
// surface of a page that is gone, kept that surface and its picture to the end of the process.
// Every wait and settle of the tests turns the loop with this.
void turnEventLoop(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxMs = -1);

// Runs the event loop until `condition` holds or the scaled `timeoutMs` passes; answers whether it
// held. A wait that gives up says on standard error where it waited and for how long.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000,
               std::source_location where = std::source_location::current());

// A square PNG picture of one colour: what a platform or a photo album hands over.
QByteArray pngPicture(int side, const QColor& colour = QColor(200, 60, 60));

} // namespace support
