/*
 * Builds a one-video player screen and drives it from the movie device's events. viewDidLoad lays
 * out the picture area, a hidden notice label and a close button. It then creates a movie device
 * with this screen as its event receiver, but only for a valid http, https or local-file address
 * and only when a multimedia provider is present. Each decoded frame replaces the picture. Every
 * failure path ends in fail(), which reveals the notice. Leaving the screen pauses playback, and
 * the device is released only when the screen is destroyed.
 */
#include "platform/services/MoviePlayer.h"

#include "platform/media/MultimediaLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace svc {

namespace {
// Height of the picture area; the notice label is centred vertically inside it.
constexpr double kPictureHeight = 370;
} // namespace

const QString MoviePlayerViewController::CannotPlayText = QStringLiteral("无法播放该视频");

MoviePlayerViewController::MoviePlayerViewController(QUrl url) : url_(std::move(url)) {}

// The movie goes first: it reports to this screen.
MoviePlayerViewController::~MoviePlayerViewController() {
    movie_.reset();
}

QString MoviePlayerViewController::failureText() const {
    // notice_ is null until viewDidLoad, so the text is empty before the view loads and stays
    // empty until fail() unhides the label.
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

void MoviePlayerViewController::viewDidLoad() {
    ui::View* root = view();
    root->setBackgroundColor(ui::Color::blackColor());
    const double w = ui::Screen::mainScreen().bounds().width();
    picture_ = new ui::ImageView({0, 0, w, kPictureHeight});
    picture_->setObjectName(QStringLiteral("moviePicture"));
    picture_->setContentMode(ui::ContentMode::ScaleAspectFit);
    root->addSubview(picture_);
    // The 30-high label starts at 370 / 2 - 15 = 170, so it spans 170 to 200 and is centred on
    // 185, the middle of the picture.
    notice_ = new ui::Label({0, kPictureHeight / 2 - 15, w, 30});
    notice_->setTextColor(ui::Color::whiteColor());
    notice_->setTextAlignment(ui::TextAlignment::Center);
    notice_->setHidden(true);
    root->addSubview(notice_);
    auto* done = new ui::Button({w - 70, 25, 60, 30});
    done->setTitle(QStringLiteral("完成"));
    done->setTitleColor(ui::Color::whiteColor());
    done->addTarget([this] { dismissViewControllerAnimated(true, {}); },
                    ui::ControlEvent::TouchUpInside);
    root->addSubview(done);
    const QString scheme = url_.scheme();
    const bool playable =
        url_.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || url_.isLocalFile());
    // A missing provider and a null device from createMovie both end in the same fail() call
    // below.
    media::MultimediaProvider* multimedia = playable ? media::multimedia() : nullptr;
    if (multimedia)
        movie_.reset(multimedia->createMovie(url_, this));
    if (!movie_) {
        fail();
        return;
    }
    movie_->play();
}

void MoviePlayerViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Pauses rather than releasing, so the device lives on until the destructor resets it.
    if (movie_)
        movie_->pause();
}

void MoviePlayerViewController::movieFrame(const QImage& frame) {
    if (picture_)
        picture_->setImage(ui::Image(frame));
}

void MoviePlayerViewController::movieFailed(const QString&) {
    fail();
}

void MoviePlayerViewController::fail() {
    // notice_ exists whenever this runs: the call from viewDidLoad comes after the label is made,
    // and movieFailed can only come from a device created after it.
    notice_->setText(CannotPlayText);
    notice_->setHidden(false);
}

std::shared_ptr<MoviePlayerViewController>
MoviePlayerViewController::presentFromTopmost(const QUrl& url) {
    // With no key window or no root screen nothing is created and the caller gets null.
    ui::Window* window = ui::Window::keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    std::shared_ptr<ui::ViewController> top = window->rootViewController();
    // Walks the chain of presented screens to its end: root presenting A presenting B means the
    // player is presented on B.
    while (top->presentedViewController())
        top = top->presentedViewController();
    auto player = std::make_shared<MoviePlayerViewController>(url);
    top->presentViewController(player, true, {});
    return player;
}

} // namespace svc
