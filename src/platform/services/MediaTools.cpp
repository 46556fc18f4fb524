#include "platform/services/MediaTools.h"

#include "platform/foundation/Dispatch.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace svc {

namespace {

constexpr int kProbeTimeoutMs = 30000;

// Runs the tool on the file and answers what it wrote, or nothing when it failed. The path goes
// as one argument after "file:" (so no part of a name is read as an option), and only the file
// protocol is allowed for what the input opens.
std::optional<QByteArray> run(const char* tool, const QString& path, QStringList before,
                              const QStringList& after, int timeoutMs = kProbeTimeoutMs) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QStringList arguments = std::move(before);
    arguments << QStringLiteral("-protocol_whitelist") << QStringLiteral("file")
              << QStringLiteral("-i")
              << QStringLiteral("file:") + QFileInfo(path).absoluteFilePath() << after;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Runs `work` on a worker thread and hands its result to `done` on the main thread, unless
// `context` is gone by then: `dropped` gets the result instead.
template <typename Result>
void inBackground(QObject* context, std::function<Result()> work, std::function<void(Result)> done,
                  std::function<void(const Result&)> dropped = {}) {
    QPointer<QObject> guard(context);
    ns::Dispatch::global([guard, work = std::move(work), done = std::move(done),
                          dropped = std::move(dropped)]() mutable {
        Result result = work();
        ns::Dispatch::main([guard, result = std::move(result), done = std::move(done),
                            dropped = std::move(dropped)]() mutable {
            if (!guard) {
                if (dropped)
                    dropped(result);
                return;
            }
            done(std::move(result));
        });
    });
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

bool MediaTools::exportMp4(const QString& input, const QString& output, int maxWidth, int maxHeight,
                           int timeLimitMs) {
    if (output.isEmpty() || maxWidth < 2 || maxHeight < 2)
        return false;
    const QString target = QFileInfo(output).absoluteFilePath();
    // Fit inside the box without enlarging, then round down to even sides as H.264 wants.
    const QString scale =
        QStringLiteral("scale='min(%1,iw)':'min(%2,ih)':force_original_aspect_ratio=decrease,"
                       "scale='trunc(iw/2)*2':'trunc(ih/2)*2'")
            .arg(maxWidth)
            .arg(maxHeight);
    const bool ok =
        run("ffmpeg", input,
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"),
             QStringLiteral("-y")},
            {QStringLiteral("-vf"), scale, QStringLiteral("-c:v"), QStringLiteral("libx264"),
             QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"),
             QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
             QStringLiteral("-b:a"), QStringLiteral("96k"), QStringLiteral("-movflags"),
             QStringLiteral("+faststart"), QStringLiteral("-f"), QStringLiteral("mp4"),
             QStringLiteral("file:") + target},
            timeLimitMs)
            .has_value();
    if (!ok)
        QFile::remove(target);
    return ok && QFileInfo(target).size() > 0;
}

void MediaTools::exportMp4InBackground(const QString& input, const QString& output,
                                       QObject* context, std::function<void(bool ok)> done,
                                       int maxWidth, int maxHeight) {
    inBackground<bool>(
        context, [=] { return exportMp4(input, output, maxWidth, maxHeight); }, std::move(done),
        [output](const bool&) { QFile::remove(output); });
}

void MediaTools::probeInBackground(const QString& path, QObject* context,
                                   std::function<void(MovieProbe)> done) {
    inBackground<MovieProbe>(
        context,
        [path] {
            MovieProbe probe;
            probe.seconds = durationSeconds(path);
            if (probe.seconds)
                probe.firstFramePng = firstFramePng(path);
            return probe;
        },
        std::move(done));
}

} // namespace svc
