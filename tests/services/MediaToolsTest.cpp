// Video export through ffmpeg: the size box, the local-file rule, the time limit and the
// background export's hand-back.
#include "platform/services/MediaTools.h"
#include "support/TestEnvironment.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// source and output are the same two paths in the test folder for every test. frameSize decodes
// the output's first frame as PNG, so an unreadable frame gives a null image's size, which matches
// no expected size.
class MediaToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = support::testFolder() + QStringLiteral("/source.mov");
        output = support::testFolder() + QStringLiteral("/out.mp4");
    }
    QSize frameSize(const QString& path) {
        return QImage::fromData(svc::MediaTools::firstFramePng(path)).size();
    }
    QString source;
    QString output;
};

TEST_F(MediaToolsTest, ExportFitsTheVideoInTheBoxKeepingItsShapeAndLength) {
    const struct {
        QSize in;
        QSize out;
    } cases[] = {{{1280, 720}, {640, 360}}, {{480, 640}, {360, 480}}, {{320, 240}, {320, 240}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.in.width()).arg(c.in.height()).toStdString());
        // Each case overwrites the same source with a 2-second video of its own size.
        ASSERT_TRUE(support::makeVideo(source, 2, c.in));

        ASSERT_TRUE(svc::MediaTools::exportMp4(source, output, 640, 480));

        EXPECT_EQ(frameSize(output), c.out);
        // value_or(0) turns a failed duration probe into a failure. The tolerance allows 0.2 s
        // either side of the 2-second source.
        EXPECT_NEAR(svc::MediaTools::durationSeconds(output).value_or(0), 2, 0.2);
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // In an MP4 file the first box begins with a 4-byte size followed by its 4-byte type, so
        // bytes 4 to 7 must read "ftyp".
        EXPECT_EQ(file.read(12).mid(4, 4), QByteArray("ftyp")) << "an MP4 file";
    }
}

TEST_F(MediaToolsTest, ExportRefusesWhatIsNotALocalVideoAndLeavesNoFile) {
    const QString playlist = support::testFolder() + QStringLiteral("/list.m3u8");
    QFile list(playlist);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // An HLS playlist whose only segment is a remote URL. It is not a local video even though it
    // names one.
    list.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nhttp://127.0.0.1:9/a.ts\n"
               "#EXT-X-ENDLIST\n");
    list.close();
    const QString text = support::testFolder() + QStringLiteral("/notes.txt");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a video");
    notes.close();

    // A missing file, the playlist, a text file and a directory are each refused.
    for (const QString& input :
         {source + QStringLiteral(".missing"), playlist, text, support::testFolder()}) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_FALSE(svc::MediaTools::exportMp4(input, output));
        // The output path is shared, so each refusal must leave nothing at it, not even a partial
        // file.
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

TEST_F(MediaToolsTest, ExportThatOutrunsItsTimeLimitFailsWithoutAFile) {
    // A 20-second 720p source with a limit of 1 passed as the fifth argument, so the export cannot
    // finish in time.
    ASSERT_TRUE(support::makeVideo(source, 20, {1280, 720}));

    EXPECT_FALSE(svc::MediaTools::exportMp4(source, output, 640, 480, 1));

    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(MediaToolsTest, BackgroundExportAnswersOnTheMainThreadOnlyWhileItsOwnerLives) {
    ASSERT_TRUE(support::makeVideo(source, 1));
    QObject owner;
    std::optional<bool> outcome;

    // The owner outlives the export here, so the callback must run and report success.
    svc::MediaTools::exportMp4InBackground(source, output, &owner, [&](bool ok) { outcome = ok; });

    ASSERT_TRUE(support::waitUntil([&] { return outcome.has_value(); }, 60000));
    EXPECT_TRUE(*outcome);
    EXPECT_TRUE(QFileInfo::exists(output));

    const QString dropped = support::testFolder() + QStringLiteral("/dropped.mp4");
    auto gone = std::make_unique<QObject>();
    bool called = false;
    svc::MediaTools::exportMp4InBackground(source, dropped, gone.get(),
                                           [&](bool) { called = true; });
    // The owner is destroyed right after the call, before the export can finish.
    gone.reset();
    // The export still runs to its end (on the global pool); its file is then removed on the
    // main thread, and nobody is called.
    ASSERT_TRUE(support::waitUntil(
        [&] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 60000));
    // Delivers the queued main-thread work, which removes the dropped file, before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(dropped));
    EXPECT_FALSE(called);
}

} // namespace

namespace {

TEST_F(MediaToolsTest, AProbeRunsOffTheMainThreadAndAnswersThereUnlessItsScreenIsGone) {
    ASSERT_TRUE(support::makeVideo(source, 2, {64, 48}));
    // The unreadable file is named .mp4, so it is its content and not its name that must make the
    // probe come back empty.
    const QString text = support::testFolder() + QStringLiteral("/notes.mp4");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a video");
    notes.close();

    QObject screen;
    std::optional<svc::MediaTools::MovieProbe> movie;
    std::optional<svc::MediaTools::MovieProbe> unreadable;
    bool onMainThread = false;
    svc::MediaTools::probeInBackground(source, &screen, [&](svc::MediaTools::MovieProbe probe) {
        onMainThread = QThread::currentThread() == qApp->thread();
        movie = std::move(probe);
    });
    svc::MediaTools::probeInBackground(
        text, &screen, [&](svc::MediaTools::MovieProbe probe) { unreadable = std::move(probe); });
    auto gone = std::make_unique<QObject>();
    bool reachedGone = false;
    svc::MediaTools::probeInBackground(source, gone.get(),
                                       [&](svc::MediaTools::MovieProbe) { reachedGone = true; });
    // Destroying this owner before its probe answers must keep its callback from running.
    gone.reset();
    // Nothing is read while the caller waits.
    EXPECT_FALSE(movie.has_value());

    // Waits for both probes whose owner lives, running the main loop in between so their queued
    // answers can arrive.
    ASSERT_TRUE(support::waitUntil([&] { return movie && unreadable; }, 30000));
    EXPECT_TRUE(onMainThread);
    EXPECT_NEAR(movie->seconds.value_or(0), 2, 0.2);
    EXPECT_EQ(QImage::fromData(movie->firstFramePng).size(), QSize(64, 48));
    EXPECT_FALSE(unreadable->seconds.has_value());
    EXPECT_TRUE(unreadable->firstFramePng.isEmpty());
    // Lets the third probe finish too, then drains its queued answer, so reachedGone is checked
    // only after it had every chance to arrive.
    QThreadPool::globalInstance()->waitForDone(30000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(reachedGone);
}

} // namespace
