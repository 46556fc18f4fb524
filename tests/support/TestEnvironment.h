#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QTemporaryDir;

namespace support {

// Gives every test a fresh data root and keychain and a clean platform state.
class FreshStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
};

// The current test's temporary folder (data root and keychain live inside it).
QString testFolder();

// Forgets every process-wide platform state, as a new process would start: the settings store,
// notifications, the clock, the agent, and (resetAppState) every installed service, the loading
// overlay and the screen routes. Runs before and after every test, so fixtures install what
// they need and leave the uninstalling to it.
void resetPlatformState();
void resetAppState();

// Hooks that other layers register to be reset between tests and on a simulated restart.
void addResetHook(std::function<void()> hook);

// Runs the event loop until `condition` holds or `timeoutMs` passes; answers whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// A square PNG picture of one colour: what a platform or a photo album hands over.
QByteArray pngPicture(int side, const QColor& colour = QColor(200, 60, 60));

} // namespace support
