/*
 * Plays one address through a Qt media player, its sound on the default output and its frames, as
 * images, to the owner, who also hears when it fails or reaches its end.
 */
#include "platform/multimedia/QtMovie.h"

#include <QVideoFrame>
#include <utility>

namespace multimedia {

QtMovie::QtMovie(const QUrl& url, media::MovieEvents* events) : events_(events) {
    player_.setAudioOutput(&audio_);
    player_.setVideoSink(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        if (!image.isNull())
            events_->movieFrame(image);
    });
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                // failed_ lets the owner hear of a failure once, whether it comes as an error or
                // as invalid media.
                if (std::exchange(failed_, true))
                    return;
                events_->movieFailed(text);
            });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia && !std::exchange(failed_, true))
                    events_->movieFailed(player_.errorString());
                else if (status == QMediaPlayer::EndOfMedia)
                    events_->movieFinished();
            });
    // The source is set only after the connections, so no early status change is missed.
    player_.setSource(url);
}

QtMovie::~QtMovie() {
    // No report reaches the owner while it takes this down.
    disconnect(&sink_, nullptr, this, nullptr);
    disconnect(&player_, nullptr, this, nullptr);
    player_.stop();
}

void QtMovie::play() {
    player_.play();
}

void QtMovie::pause() {
    player_.pause();
}

} // namespace multimedia
