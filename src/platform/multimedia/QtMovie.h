#pragma once

#include "platform/media/MultimediaInterface.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QVideoSink>

namespace multimedia {

// A video from an address through Qt Multimedia: its frames as images, its sound on the default
// output.
class QtMovie : public QObject, public media::MovieDevice {
    Q_OBJECT
public:
    QtMovie(const QUrl& url, media::MovieEvents* events);
    ~QtMovie() override;

    void play() override;
    void pause() override;

private:
    media::MovieEvents* events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    bool failed_ = false;
};

} // namespace multimedia
