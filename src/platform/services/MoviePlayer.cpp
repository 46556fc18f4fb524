#include "platform/services/MoviePlayer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace svc {

namespace {
constexpr double kPictureHeight = 370;
} // namespace

const QString MoviePlayerViewController::CannotPlayText = QStringLiteral("无法播放该视频");

MoviePlayerViewController::MoviePlayerViewController(QUrl url) : url_(std::move(url)) {}

QString MoviePlayerViewController::failureText() const {
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

void MoviePlayerViewController::viewDidLoad() {
    ui::View* root = view();
    root->setBackgroundColor(ui::Color::blackColor());
    const double w = ui::Screen::mainScreen().bounds().width();
    auto* picture = new ui::View({0, 0, w, kPictureHeight});
    picture->setObjectName(QStringLiteral("moviePicture"));
    root->addSubview(picture);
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
    // No playback module is built into this program yet: every video takes the failure road.
    fail();
}

void MoviePlayerViewController::fail() {
    notice_->setText(CannotPlayText);
    notice_->setHidden(false);
}

std::shared_ptr<MoviePlayerViewController>
MoviePlayerViewController::presentFromTopmost(const QUrl& url) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    std::shared_ptr<ui::ViewController> top = window->rootViewController();
    while (top->presentedViewController())
        top = top->presentedViewController();
    auto player = std::make_shared<MoviePlayerViewController>(url);
    top->presentViewController(player, true, {});
    return player;
}

} // namespace svc
