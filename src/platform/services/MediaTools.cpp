#include "platform/services/MediaTools.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace svc {

namespace {

constexpr int kToolTimeoutMs = 30000;

// Runs the tool on the file and answers what it wrote, or nothing when it failed. The path goes
// as one argument after "file:", so no part of a name is read as an option or another protocol.
std::optional<QByteArray> run(const char* tool, const QString& path, QStringList before,
                              const QStringList& after) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QStringList arguments = std::move(before);
    arguments << QStringLiteral("-i") << QStringLiteral("file:") + path << after;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace

std::optional<double> MediaTools::durationSeconds(const QString& path) {
    const auto out = run("ffprobe", path, {QStringLiteral("-v"), QStringLiteral("error")},
                         {QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                          QStringLiteral("-of"), QStringLiteral("csv=p=0")});
    if (!out)
        return std::nullopt;
    bool ok = false;
    const double seconds = out->trimmed().toDouble(&ok);
    if (!ok || seconds < 0)
        return std::nullopt;
    return seconds;
}

QByteArray MediaTools::firstFramePng(const QString& path) {
    // The decoder applies the track's rotation by default, so the frame comes out upright.
    return run("ffmpeg", path,
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin")},
               {QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                QStringLiteral("image2pipe"), QStringLiteral("-vcodec"), QStringLiteral("png"),
                QStringLiteral("-")})
        .value_or(QByteArray());
}

} // namespace svc
