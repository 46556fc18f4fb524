/*
 * Starts the sandbox program as a child process on an ephemeral port and waits for the line that
 * announces its address. It then points the app's host environment variables and push channel at
 * it, and the destructor clears them and kills the program. All output collects in output_ through
 * the readyRead connection. log() and failedRequests() parse that buffer on each call, so they see
 * only what the event loop has delivered so far.
 */
#include "support/DemoSandbox.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// How long the constructor waits for the listening line before giving up with root_ left empty.
constexpr int kStartTimeoutMs = 10000;
// Paired by index with the values array in the constructor, so both must keep the same six entries
// in the same order.
constexpr const char* kHostVariables[] = {
    "POLLMINT_SERVER_ROOT", "POLLMINT_STATIC_HOST",        "POLLMINT_IMAGE_HOST",
    "POLLMINT_WEB_HOST",    "POLLMINT_DESKTOP_LOGIN_HOST", "POLLMINT_WECHAT_API_BASE"};

} // namespace

namespace support {

DemoSandbox::DemoSandbox() {
    // Connected before start() so no early output is lost; with merged channels, stderr lands in
    // output_ too.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { output_ += process_.readAllStandardOutput(); });
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The process id in the channel name keeps concurrent test processes from sharing one push
    // channel.
    const QString channel =
        QStringLiteral("pollmint-demo-%1").arg(QCoreApplication::applicationPid());
    process_.start(QStringLiteral(POLLMINT_SANDBOX_PROGRAM),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                    QStringLiteral(POLLMINT_SANDBOX_DIR "/data"), QStringLiteral("--push-channel"),
                    channel});
    static const QRegularExpression listening(QStringLiteral("listening on (http\\S+)"));
    QRegularExpressionMatch found;
    waitUntil(
        [&] {
            found = listening.match(QString::fromUtf8(output_));
            return found.hasMatch() || process_.state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    // When the program exited or never printed its address, the environment stays untouched and
    // isRunning() answers false.
    if (!found.hasMatch())
        return;
    root_ = found.captured(1);
    QString hostPort = root_;
    hostPort.remove(QStringLiteral("http://"));
    if (hostPort.endsWith(u'/'))
        hostPort.chop(1);
    const QString values[] = {root_,
                              root_ + QStringLiteral("static/"),
                              root_ + QStringLiteral("image/"),
                              root_ + QStringLiteral("web/"),
                              hostPort + QStringLiteral("/web/login"),
                              root_ + QStringLiteral("wechat/")};
    for (size_t i = 0; i < std::size(kHostVariables); ++i)
        qputenv(kHostVariables[i], values[i].toUtf8());
    qputenv("POLLMINT_PUSH_CHANNEL", channel.toUtf8());
}

// The variables are unset before the kill, so nothing started afterwards in this process reaches
// the stopped program.
DemoSandbox::~DemoSandbox() {
    for (const char* name : kHostVariables)
        qunsetenv(name);
    qunsetenv("POLLMINT_PUSH_CHANNEL");
    process_.kill();
    process_.waitForFinished();
}

QStringList DemoSandbox::log() const {
    return QString::fromUtf8(output_).split(u'\n', Qt::SkipEmptyParts);
}

QStringList DemoSandbox::failedRequests() const {
    static const QRegularExpression request(QStringLiteral("^[A-Z]+ \\S+ -> (\\d+)$"));
    QStringList failed;
    for (const QString& line : log()) {
        const auto match = request.match(line);
        // A line ending in 404 or 500 counts, one ending in 200 or 204 does not, and lines of any
        // other shape are skipped.
        if (match.hasMatch() && !match.captured(1).startsWith(u'2'))
            failed << line;
    }
    return failed;
}

} // namespace support
