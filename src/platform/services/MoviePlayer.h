#pragma once

#include "platform/media/MultimediaInterface.h"
#include "platform/ui/ViewController.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace svc {

// A screen that plays one video from an address, full screen with its controls: the picture
// fitted into (0, 0, screen width, 370), "完成" to close. Playback comes from Qt Multimedia,
// loaded when the first player opens, so start-up never pays for it. Where the video cannot be
// played (no multimedia module, an address or file the player refuses) the screen says so with
// "无法播放该视频". Only http(s) and local-file addresses are played.
class MoviePlayerViewController : public ui::ViewController, private media::MovieEvents {
    Q_OBJECT

public:
    explicit MoviePlayerViewController(QUrl url);

    QUrl contentURL() const { return url_; }
    // The notice shown in place of the video; empty while nothing went wrong.
    QString failureText() const;

    // Presents a player from the topmost presented screen of the key window.
    static std::shared_ptr<MoviePlayerViewController> presentFromTopmost(const QUrl& url);

    static const QString CannotPlayText;

    ~MoviePlayerViewController() override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void fail();
    void movieFrame(const QImage& frame) override;
    void movieFailed(const QString& reason) override;
    void movieFinished() override {}

    QUrl url_;
    ui::ImageView* picture_ = nullptr;
    ui::Label* notice_ = nullptr;
    std::unique_ptr<media::MovieDevice> movie_;
};

} // namespace svc
