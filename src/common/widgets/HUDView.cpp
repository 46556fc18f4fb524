#include "common/widgets/HUDView.h"

#include "common/widgets/UIImageExtension.h"
#include "net/LoadingOverlay.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QThreadPool>
#include <QTimer>
#include <future>
#include <memory>

namespace {

constexpr double kDiscSide = 100;
constexpr double kAnimationSide = 50;
constexpr int kFrameCount = 40;
constexpr double kFrameSeconds = 0.07;
const ui::Color kDiscGrey = ui::Color::colorWithWhite(0.4);

// The animation's frames, decoded once per process: on a worker from the overlay's installation
// at launch (the first overlay comes after the start's first frame and takes them ready), or at
// the first overlay when none was installed.
std::shared_future<QList<ui::Image>>& frameDecoding() {
    static std::shared_future<QList<ui::Image>> decoding;
    return decoding;
}

QStringList framePaths() {
    QStringList paths;
    for (int i = 1; i <= kFrameCount; ++i)
        paths << ns::Bundle::pathForResource(QString::asprintf("HUDAnimation%02d@2x.png", i), {});
    return paths;
}

QList<ui::Image> decodeFrames(const QStringList& paths) {
    QList<ui::Image> frames;
    for (const QString& path : paths) {
        const ui::Image image = ui::Image::imageWithContentsOfFile(path);
        if (!image.isNull())
            frames.append(image);
    }
    return frames;
}

void startDecodingFrames() {
    auto& decoding = frameDecoding();
    if (decoding.valid())
        return;
    auto decoded = std::make_shared<std::promise<QList<ui::Image>>>();
    decoding = decoded->get_future().share();
    QThreadPool::globalInstance()->start(
        [decoded, paths = framePaths()] { decoded->set_value(decodeFrames(paths)); });
}

QList<ui::Image> animationFrames() {
    auto& decoding = frameDecoding();
    if (!decoding.valid()) {
        std::promise<QList<ui::Image>> decoded;
        decoded.set_value(decodeFrames(framePaths()));
        decoding = decoded.get_future().share();
    }
    return decoding.get();
}

class HUDLoadingOverlay : public LoadingOverlay {
public:
    void showHUDViewWithtitle(const QString& title) override {
        HUDView::showHUDViewWithtitle(title);
    }
    void hideHUDView() override { HUDView::hideHUDView(); }
};

} // namespace

HUDView::HUDView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setupSubViews();
}

HUDView::~HUDView() = default;

void HUDView::setupSubViews() {
    disc_ = new ui::ImageView(ui::Rect{0, 0, kDiscSide, kDiscSide});
    disc_->setCenter({frame().width() / 2, frame().height() / 2});
    disc_->setCornerRadius(kDiscSide / 2);
    disc_->setMasksToBounds(true);
    disc_->setImage(UIImageExtension::imageWithColor(kDiscGrey));
    addSubview(disc_);

    const QList<ui::Image> frames = animationFrames();
    animationView_ = new ui::ImageView(ui::Rect{0, 0, kAnimationSide, kAnimationSide});
    animationView_->setCenter({kDiscSide / 2, kDiscSide / 2 - 10});
    animationView_->setAnimationImages(frames);
    animationView_->setAnimationDuration(frames.size() * kFrameSeconds);
    animationView_->setAnimationRepeatCount(0);
    disc_->addSubview(animationView_);
    animationView_->startAnimating();

    auto* label = new ui::Label(ui::Rect{0, animationView_->frame().maxY() + 5, kDiscSide, 20});
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(QStringLiteral("加载中."));
    disc_->addSubview(label);
    statusLabel_ = label;

    statusArryM_.clear();

    // A main-thread timer keeps ticking while the member scrolls or touches.
    auto* timer = new QTimer(this);
    timer->setInterval(TickMilliseconds);
    connect(timer, &QTimer::timeout, this, &HUDView::adChange);
    timer->start();
    timer_ = timer;
}

void HUDView::setTitle(const QString& title) {
    statusArryM_.clear();
    statusArryM_ << title << title + QStringLiteral(".") << title + QStringLiteral("..")
                 << title + QStringLiteral("...");
}

void HUDView::adChange() {
    if (statusArryM_.isEmpty() || !statusLabel_)
        return;
    int next = statusLabel_->tag() + 1;
    if (next > 3)
        next = 0;
    statusLabel_->setText(statusArryM_.at(next));
    statusLabel_->setTag(next);
}

HUDView* HUDView::currentOverlay() {
    ui::Window* window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    for (ui::View* child : window->subviews())
        if (auto* overlay = qobject_cast<HUDView*>(child))
            return overlay;
    return nullptr;
}

void HUDView::showHUDViewWithtitle(const QString& title) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window)
        return;
    bool found = false;
    for (ui::View* child : window->subviews()) {
        if (auto* overlay = qobject_cast<HUDView*>(child)) {
            overlay->setTag(OverlayTag);
            found = true;
        }
    }
    if (found)
        return;
    auto* overlay = new HUDView(ui::Screen::mainScreen().bounds());
    overlay->setTitle(title);
    overlay->setTag(OverlayTag);
    window->addSubview(overlay);
}

void HUDView::hideHUDView() {
    HUDView* overlay = currentOverlay();
    if (!overlay)
        return;
    if (overlay->timer_)
        overlay->timer_->stop();
    overlay->animationView_->stopAnimating();
    overlay->removeFromSuperview();
}

void HUDView::installAsLoadingOverlay() {
    LoadingOverlay::install(std::make_shared<HUDLoadingOverlay>());
    startDecodingFrames();
}
