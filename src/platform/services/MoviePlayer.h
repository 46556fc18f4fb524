#pragma once

#include "platform/ui/ViewController.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace ui {
class Label;
}

namespace svc {

// A screen that plays one video from an address, full screen with its controls: the picture
// fitted into (0, 0, screen width, 370), "完成" to close. Playback comes from Qt Multimedia,
// loaded when the first player opens, so start-up never pays for it. Where the video cannot be
// played (no multimedia module, an address or file the player refuses) the screen says so with
// "无法播放该视频".
class MoviePlayerViewController : public ui::ViewController {
    Q_OBJECT

public:
    explicit MoviePlayerViewController(QUrl url);

    QUrl contentURL() const { return url_; }
    // The notice shown in place of the video; empty while nothing went wrong.
    QString failureText() const;

    // Presents a player from the topmost presented screen of the key window.
    static std::shared_ptr<MoviePlayerViewController> presentFromTopmost(const QUrl& url);

    static const QString CannotPlayText;

protected:
    void viewDidLoad() override;

private:
    void fail();

    QUrl url_;
    ui::Label* notice_ = nullptr;
};

} // namespace svc
