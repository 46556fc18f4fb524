/*
 * Surrounds each test with a clean, process-wide state. The listener gives each test its own
 * temporary folder and points the home, keychain and resources variables into it. It resets
 * platform and app state before the test and again after it, then deletes the folder. Each reset
 * uninstalls the services, rebuilds the routes and clears the stores, then runs the hooks other
 * layers added. Every wait scales its deadline by one factor, worked out once per process.
 */
#include "support/TestEnvironment.h"

#include "app/AppScreens.h"
#include "common/screens/ScreenRoutes.h"
#include "net/LoadingOverlay.h"
#include "net/ServerClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/MediaPicker.h"
#include "platform/services/Analytics.h"
#include "platform/services/Camera.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialClient.h"
#include "platform/services/Tracker.h"
#include "platform/ui/UserAgent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <sched.h>
#include <vector>

namespace support {

namespace {
// Null outside a test, so testFolder has no folder to answer then.
std::unique_ptr<QTemporaryDir> gFolder;

// A function-local static, so hooks added during other files' static initialisation still find a
// constructed list. Hooks are never removed, and each reset runs all of them in the order they
// were added.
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

void registerScreenRoutes() {
    AppScreens::registerAreaRoutes();
}

void resetAppState() {
    svc::Analytics::install(nullptr);
    svc::PushClient::install(nullptr);
    svc::SocialClient::install(nullptr);
    svc::Tracker::install(nullptr);
    kit::MediaPicker::install(nullptr);
    LoadingOverlay::install(nullptr);
    // Routes are cleared before they are registered again, so every reset ends with the same route
    // table whatever a test added.
    ScreenRoutes::reset();
    registerScreenRoutes();
    // Puts back the default timeout in case a test changed it.
    ServerClient::setDefaultTimeoutMs(60000);
}

void resetPlatformState() {
    // App state goes first and the hooks run last, after every platform store has been reset.
    resetAppState();
    ns::UserDefaults::resetStandardUserDefaults();
    ns::NotificationCenter::defaultCenter().reset();
    ns::Clock::setFixed({});
    ns::FirstFrame::reset();
    ns::HttpClient::reset();
    // The pictures in memory: a new process has none (those on disk go with the test's folder).
    kit::ImageCache::shared().clearMemory();
    ui::UserAgent::reset();
    // Tests never reach the machine's camera: frames come from the test.
    svc::Camera::install(std::make_shared<svc::ScriptedCamera>());
    svc::PhotoAlbum::install(std::make_shared<svc::ScriptedPhotoAlbum>());
    for (const auto& hook : hooks())
        hook();
}

void FreshStateListener::OnTestStart(const ::testing::TestInfo&) {
    gFolder = std::make_unique<QTemporaryDir>();
    // The variables are set before the reset, and each test gets its own home and keychain file.
    qputenv("POLLMINT_HOME", (gFolder->path() + QStringLiteral("/home")).toUtf8());
    qputenv("POLLMINT_KEYCHAIN", (gFolder->path() + QStringLiteral("/keychain.json")).toUtf8());
    qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    resetPlatformState();
}

void FreshStateListener::OnTestEnd(const ::testing::TestInfo&) {
    // Let queued work of the test finish before its folder goes away.
    turnEventLoop(QEventLoop::AllEvents, 20);
    resetPlatformState();
    // The folder and its files go last, after queued work has had up to 20 ms and the state has
    // been reset.
    gFolder.reset();
}

void RoundMemoryListener::OnTestIterationEnd(const ::testing::UnitTest&, int iteration) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    // A line such as "VmRSS:   123456 kB" gives mid(6) trimmed to "123456 kB", whose first word is
    // 123456. The iteration count starts at 0, hence the +1. Nothing is printed when /proc cannot
    // be read.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            std::fprintf(stderr, "round %d rss_kib %lld\n", iteration + 1,
                         line.mid(6).trimmed().split(' ').constFirst().toLongLong());
}

double deadlineScale() {
    // Runs once, at the first call. A variable that does not parse or is not above 0 is ignored.
    static const double scale = [] {
        bool given = false;
        const double set = qEnvironmentVariable("POLLMINT_TEST_TIME_SCALE").toDouble(&given);
        if (given && set > 0)
            return set;
#if defined(__SANITIZE_ADDRESS__)
        double base = 4;
#else
        double base = 1;
#endif
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        const int usable =
            sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 1;
        double load = 0;
        QFile loadavg(QStringLiteral("/proc/loadavg"));
        if (loadavg.open(QIODevice::ReadOnly))
            load = loadavg.readLine().split(' ').value(0).toDouble();
        // A load of 6.0 on 2 CPUs gives 3. A load of 0.5 is clamped up to 1, and a load of 20 is
        // clamped down to 4. Under ASan the base of 4 turns the 3 into 12.
        return base * std::clamp(load / usable, 1.0, 4.0);
    }();
    return scale;
}

int scaledMs(int nominalMs) {
    // Worked in double and capped at INT_MAX, so a large scaled timeout cannot overflow int. For
    // example, 5000 ms at a scale of 3 gives 15000.
    return int(std::min<double>(nominalMs * deadlineScale(), std::numeric_limits<int>::max()));
}

void turnEventLoop(QEventLoop::ProcessEventsFlags flags, int maxMs) {
    // A negative maxMs means one pass with no time limit.
    if (maxMs < 0)
        QCoreApplication::processEvents(flags);
    else
        QCoreApplication::processEvents(flags, maxMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, std::source_location where) {
    const int allowedMs = scaledMs(timeoutMs);
    QDeadlineTimer deadline(allowedMs);
    // The condition is checked before the deadline, so a condition that already holds answers true
    // even when the timeout is 0.
    while (!condition()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "wait at %s:%u gave up after %d ms (%d ms x %.1f)\n",
                         where.file_name(), unsigned(where.line()), allowedMs, timeoutMs,
                         deadlineScale());
            return false;
        }
        turnEventLoop(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // Lets other threads, such as network workers, run between turns.
        QThread::yieldCurrentThread();
    }
    return true;
}

QByteArray pngPicture(int side, const QColor& colour) {
    // RGB32 is opaque, so every pixel of the picture has the given colour.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace support
