/*
 * Builds the loading overlay and its class-level controls. showHUDViewWithtitle puts one HUDView
 * of screen size on the key window. hideHUDView finds it among the window's direct subviews, stops
 * its timer and animation, and removes it. Inside, a grey disc carries a frame animation and a
 * label. A 500 ms timer calls adChange, which steps the label through the four texts that setTitle
 * stores, using the label's tag as the index. HUDLoadingOverlay forwards the LoadingOverlay
 * interface to the two class functions.
 */
#include "common/widgets/HUDView.h"

#include "common/widgets/UIImageExtension.h"
#include "net/LoadingOverlay.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QTimer>
#include <memory>

namespace {

constexpr double kDiscSide = 100;
constexpr double kAnimationSide = 50;
constexpr int kFrameCount = 40;
constexpr double kFrameSeconds = 0.07;
const ui::Color kDiscGrey = ui::Color::colorWithWhite(0.4);

// One frame of the animation, decoded when an overlay first shows it and kept with the named
// pictures: the overlay of a quick request shows a frame or two and decodes only those.
ui::Image animationFrame(int index) {
    // Frame names count from 01: index 0 loads HUDAnimation01 and index 39 loads HUDAnimation40.
    return ui::Image::imageNamed(QString::asprintf("HUDAnimation%02d", index + 1));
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
    // Centred on the overlay's own frame, which is the screen bounds when showHUDViewWithtitle
    // builds it.
    disc_->setCenter({frame().width() / 2, frame().height() / 2});
    disc_->setCornerRadius(kDiscSide / 2);
    disc_->setMasksToBounds(true);
    // A one-colour image fills the disc; the corner radius and masking clip it to a circle.
    disc_->setImage(UIImageExtension::imageWithColor(kDiscGrey));
    addSubview(disc_);

    animationView_ = new ui::ImageView(ui::Rect{0, 0, kAnimationSide, kAnimationSide});
    // In the disc's coordinates, 10 points above its centre, which leaves room for the label
    // below.
    animationView_->setCenter({kDiscSide / 2, kDiscSide / 2 - 10});
    animationView_->setAnimationImages(kFrameCount, animationFrame);
    // 40 frames at 0.07 s make a 2.8 s cycle.
    animationView_->setAnimationDuration(kFrameCount * kFrameSeconds);
    animationView_->setAnimationRepeatCount(0);
    disc_->addSubview(animationView_);
    animationView_->startAnimating();

    // The animation spans y 15 to 65 in the disc, so the label sits 5 points below it at y 70 to
    // 90.
    auto* label = new ui::Label(ui::Rect{0, animationView_->frame().maxY() + 5, kDiscSide, 20});
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    // This text stays if no title is ever set, because adChange does nothing while the list is
    // empty.
    label->setText(QStringLiteral("加载中."));
    disc_->addSubview(label);
    statusLabel_ = label;

    // The list is emptied here, so the cycling texts come only from setTitle.
    statusArryM_.clear();

    // A main-thread timer keeps ticking while the member scrolls or touches.
    auto* timer = new QTimer(this);
    timer->setInterval(TickMilliseconds);
    // The timer is a child of the overlay, so it is released with it.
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
    // The label's tag holds the index of the text on show. From a tag of 0 the first tick shows
    // "T.", and after index 3 the tag wraps to 0.
    int next = statusLabel_->tag() + 1;
    if (next > 3)
        next = 0;
    statusLabel_->setText(statusArryM_.at(next));
    statusLabel_->setTag(next);
}

// Only the key window's direct subviews are searched, and the first HUDView in their order is
// answered.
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
    // Every overlay found is retagged, not only the first. Finding any one of them stops a new
    // overlay from being made, and the standing overlay keeps its texts.
    for (ui::View* child : window->subviews()) {
        if (auto* overlay = qobject_cast<HUDView*>(child)) {
            overlay->setTag(OverlayTag);
            found = true;
        }
    }
    if (found)
        return;
    // Framed with the main screen's bounds, not the window's.
    auto* overlay = new HUDView(ui::Screen::mainScreen().bounds());
    overlay->setTitle(title);
    overlay->setTag(OverlayTag);
    window->addSubview(overlay);
}

void HUDView::hideHUDView() {
    HUDView* overlay = currentOverlay();
    if (!overlay)
        return;
    // timer_ is a QPointer and may already be null.
    if (overlay->timer_)
        overlay->timer_->stop();
    overlay->animationView_->stopAnimating();
    overlay->removeFromSuperview();
}

void HUDView::installAsLoadingOverlay() {
    // Each call installs a new adapter, which only forwards to the class functions.
    LoadingOverlay::install(std::make_shared<HUDLoadingOverlay>());
}
