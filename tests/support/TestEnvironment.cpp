#include "support/TestEnvironment.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UserAgent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

namespace support {

namespace {
std::unique_ptr<QTemporaryDir> gFolder;

std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void addResetHook(std::function<void()> hook) {
    hooks().push_back(std::move(hook));
}

QString testFolder() {
    return gFolder ? gFolder->path() : QString();
}

void resetPlatformState() {
    ns::UserDefaults::resetStandardUserDefaults();
    ns::NotificationCenter::defaultCenter().reset();
    ns::Clock::setFixed({});
    ui::UserAgent::reset();
    for (const auto& hook : hooks())
        hook();
}

void FreshStateListener::OnTestStart(const ::testing::TestInfo&) {
    gFolder = std::make_unique<QTemporaryDir>();
    qputenv("POLLMINT_HOME", (gFolder->path() + QStringLiteral("/home")).toUtf8());
    qputenv("POLLMINT_KEYCHAIN", (gFolder->path() + QStringLiteral("/keychain.json")).toUtf8());
    qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    resetPlatformState();
}

void FreshStateListener::OnTestEnd(const ::testing::TestInfo&) {
    // Let queued work of the test finish before its folder goes away.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    resetPlatformState();
    gFolder.reset();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

QByteArray pngPicture(int side, const QColor& colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace support
