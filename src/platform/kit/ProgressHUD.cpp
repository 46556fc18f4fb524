/*
 * Shows an overlay over its host view, optionally dimmed, with a rounded bezel that holds one
 * indicator (spinner, progress ring or custom view) above a bold label and a wrapping details
 * label. show and hide fade the alpha and count generations, so a late fade-out cannot finish over
 * a newer showing. Finishing a hide stops the spinner, may remove the overlay and runs
 * completion_. The static helpers search a view's direct subviews. Setters that change content
 * mark layout, and layoutSubviews sizes the bezel to its content and centres it, moved by the
 * offsets.
 */
#include "platform/kit/ProgressHUD.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kIndicatorSide = 37;
constexpr double kPadding = 4;
constexpr double kFadeSeconds = 0.3;
const ui::Color kBezelColor = ui::Color::colorWithWhite(0, 0.8);
const ui::Color kDimColor = ui::Color::colorWithWhite(0, 0.5);

// Twelve white spokes whose brightest one walks round while the indicator runs.
class Spinner : public ui::View {
public:
    // The timer advances one spoke every 80 ms, so the bright spoke goes round the 12 in 0.96
    // seconds.
    Spinner() : ui::View({0, 0, kIndicatorSide, kIndicatorSide}) {
        timer_.setInterval(80);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            setNeedsDisplay();
        });
        setUserInteractionEnabled(false);
    }
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(rect.midX(), rect.midY());
        for (int i = 0; i < 12; ++i) {
            // The spoke at step_ has age 0 and is opaque. Each step older loses 0.85/12, so the
            // spoke eleven steps behind has alpha about 0.22.
            const int age = (step_ - i + 12) % 12;
            QColor c(Qt::white);
            c.setAlphaF(static_cast<float>(1.0 - age / 12.0 * 0.85));
            painter.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            // The spokes are 30 degrees apart and run from radius 9 to 17 around the centre,
            // inside the 37-point side.
            const double a = i * M_PI / 6;
            painter.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 9,
                             centre + QPointF(std::cos(a), std::sin(a)) * 17);
        }
    }

private:
    QTimer timer_;
    int step_ = 0;
};

// A white circle filled clockwise from the top by the fraction.
class ProgressRing : public ui::View {
public:
    ProgressRing() : ui::View({0, 0, kIndicatorSide, kIndicatorSide}) {
        setUserInteractionEnabled(false);
    }
    void setProgress(double progress) {
        progress_ = progress;
        setNeedsDisplay();
    }

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = rect.toQRectF().adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // Qt angles are in sixteenths of a degree: 90*16 starts at the top and a negative span
        // turns clockwise, so progress 0.25 gives -1440, a quarter.
        painter.drawPie(circle.adjusted(3, 3, -3, -3), 90 * 16,
                        -static_cast<int>(std::lround(progress_ * 360 * 16)));
    }

private:
    double progress_ = 0;
};

ui::Label* makeLabel(double fontSize, int lines) {
    auto* label = new ui::Label;
    label->setFont(ui::Font::boldSystemFontOfSize(fontSize));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(lines);
    // Zero lines means no limit, and word wrap lets the details break between words.
    if (lines == 0)
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    return label;
}

} // namespace

// A null host gives an empty frame. The flexible mask keeps the overlay covering its host as the
// host resizes, and alpha 0 keeps it invisible until show.
ProgressHUD::ProgressHUD(ui::View* view) : ui::View(view ? view->bounds() : ui::Rect{}) {
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setAlpha(0);
    bezel_ = new ui::View;
    bezel_->setBackgroundColor(kBezelColor);
    bezel_->setCornerRadius(10);
    addSubview(bezel_);
    label_ = makeLabel(16, 1);
    bezel_->addSubview(label_);
    detailsLabel_ = makeLabel(12, 0);
    bezel_->addSubview(detailsLabel_);
    spinner_ = new Spinner;
    bezel_->addSubview(spinner_);
    ring_ = new ProgressRing;
    bezel_->addSubview(ring_);
    updateIndicator();
}

ProgressHUD::~ProgressHUD() = default;

ProgressHUD* ProgressHUD::showHUDAddedTo(ui::View* view, bool animated) {
    auto* hud = new ProgressHUD(view);
    // With a null view the overlay is still shown, but it is added to no view.
    if (view)
        view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<ProgressHUD*> ProgressHUD::allHUDsForView(ui::View* view) {
    std::vector<ProgressHUD*> huds;
    if (!view)
        return huds;
    for (ui::View* child : view->subviews())
        if (auto* hud = qobject_cast<ProgressHUD*>(child))
            huds.push_back(hud);
    return huds;
}

ProgressHUD* ProgressHUD::HUDForView(ui::View* view) {
    const auto huds = allHUDsForView(view);
    // Only direct subviews count; the last one in subviews order is returned.
    return huds.empty() ? nullptr : huds.back();
}

bool ProgressHUD::hideHUDForView(ui::View* view, bool animated) {
    ProgressHUD* hud = HUDForView(view);
    if (!hud)
        return false;
    // Hiding through the static helpers always removes the overlay once the hide finishes.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

int ProgressHUD::hideAllHUDsForView(ui::View* view, bool animated) {
    const auto huds = allHUDsForView(view);
    for (ProgressHUD* hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return static_cast<int>(huds.size());
}

QString ProgressHUD::bundleImageName(const QString& file) {
    return QStringLiteral("ProgressHUD.bundle/") + file;
}

ui::Image ProgressHUD::errorImage() {
    return ui::Image::imageNamed(bundleImageName(QStringLiteral("error.png")));
}

ui::Image ProgressHUD::successImage() {
    return ui::Image::imageNamed(bundleImageName(QStringLiteral("success.png")));
}

void ProgressHUD::show(bool animated) {
    ++hideGeneration_; // a hide still fading out must not finish over this showing
    shown_ = true;
    setHidden(false);
    // This runs after shown_ is set, so an Indeterminate spinner starts turning.
    updateIndicator();
    // Layout is done before the fade, so the bezel is already in place as it appears.
    layoutIfNeeded();
    if (animated)
        ui::Animation::animateWithDuration(kFadeSeconds, [this] { setAlpha(1); });
    else
        setAlpha(1);
}

void ProgressHUD::hide(bool animated) {
    shown_ = false;
    // Each hide takes a new generation. The fade's end finishes the hide only if no show or later
    // hide has bumped it, and the QPointer drops the end if the overlay was deleted.
    const int generation = ++hideGeneration_;
    if (!animated) {
        setAlpha(0);
        finishHide();
        return;
    }
    QPointer<ProgressHUD> self(this);
    ui::Animation::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(0); },
        [self, generation](bool) {
            if (self && generation == self->hideGeneration_)
                self->finishHide();
        });
}

void ProgressHUD::hideAfterDelay(bool animated, double delay) {
    hideDelay_ = delay;
    ns::Dispatch::after(delay, this, [this, animated] { hide(animated); });
}

void ProgressHUD::finishHide() {
    static_cast<Spinner*>(spinner_)->stop();
    // The stored completion is copied first, and the copy is what runs, after any removal.
    auto completion = completion_;
    if (removeOnHide_)
        removeFromSuperview();
    if (completion)
        completion();
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateIndicator();
}

QString ProgressHUD::labelText() const {
    return label_->text();
}

void ProgressHUD::setLabelText(const QString& text) {
    label_->setText(text);
    setNeedsLayout();
}

QString ProgressHUD::detailsLabelText() const {
    return detailsLabel_->text();
}

void ProgressHUD::setDetailsLabelText(const QString& text) {
    detailsLabel_->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setProgress(double progress) {
    // Values outside the range are pinned: 1.4 becomes 1.0 and -0.2 becomes 0.
    progress_ = std::clamp(progress, 0.0, 1.0);
    static_cast<ProgressRing*>(ring_)->setProgress(progress_);
}

void ProgressHUD::setCustomView(ui::View* view) {
    // Setting the same view again does nothing. A previous custom view is taken out of the bezel
    // but is not deleted here.
    if (customView_ == view)
        return;
    if (customView_)
        customView_->removeFromSuperview();
    customView_ = view;
    if (view)
        bezel_->addSubview(view);
    updateIndicator();
}

void ProgressHUD::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? kDimColor : ui::Color::clearColor());
}

void ProgressHUD::setMargin(double margin) {
    margin_ = margin;
    setNeedsLayout();
}

void ProgressHUD::setXOffset(double offset) {
    xOffset_ = offset;
    setNeedsLayout();
}

void ProgressHUD::setYOffset(double offset) {
    yOffset_ = offset;
    setNeedsLayout();
}

ui::View* ProgressHUD::indicator() const {
    switch (mode_) {
    case ProgressHUDMode::Indeterminate:
        return spinner_;
    case ProgressHUDMode::ProgressText:
        return ring_;
    case ProgressHUDMode::CustomView:
        return customView_;
    case ProgressHUDMode::Text:
        break;
    }
    return nullptr;
}

void ProgressHUD::updateIndicator() {
    auto* spinner = static_cast<Spinner*>(spinner_);
    // Only the indicator of the current mode shows; Text mode shows none, and a custom view shows
    // only in CustomView mode.
    spinner_->setHidden(mode_ != ProgressHUDMode::Indeterminate);
    ring_->setHidden(mode_ != ProgressHUDMode::ProgressText);
    if (customView_)
        customView_->setHidden(mode_ != ProgressHUDMode::CustomView);
    // The spinner runs only while the overlay is shown in Indeterminate mode.
    if (mode_ == ProgressHUDMode::Indeterminate && shown_)
        spinner->start();
    else
        spinner->stop();
    setNeedsLayout();
}

void ProgressHUD::layoutSubviews() {
    const ui::Rect area = bounds();
    // Labels may be as wide as the bounds less four margins: 320 wide with a margin of 20 gives
    // 240.
    const double maxWidth = std::max(0.0, area.width() - 4 * margin_);

    ui::Size indicatorSize;
    if (ui::View* shown = indicator())
        indicatorSize = shown->frame().size;
    auto measure = [maxWidth](ui::Label* label) {
        // An empty label measures zero, so it adds no height or padding and is hidden further
        // down.
        if (label->text().isEmpty())
            return ui::Size{};
        const ui::Size fits = label->sizeThatFits({maxWidth, 0});
        return ui::Size{std::min(fits.width, maxWidth), fits.height};
    };
    const ui::Size labelSize = measure(label_);
    const ui::Size detailsSize = measure(detailsLabel_);

    double contentWidth = std::max({indicatorSize.width, labelSize.width, detailsSize.width});
    double contentHeight = indicatorSize.height;
    // Padding goes only between parts that are present: a 37 indicator and a 20-high label give 37
    // + 4 + 20 = 61.
    if (labelSize.height > 0)
        contentHeight += (contentHeight > 0 ? kPadding : 0) + labelSize.height;
    if (detailsSize.height > 0)
        contentHeight += (contentHeight > 0 ? kPadding : 0) + detailsSize.height;

    const ui::Size bezelSize{contentWidth + 2 * margin_, contentHeight + 2 * margin_};
    // Content 100 wide with margin 20 gives a 140-wide bezel; in a 320-wide area with no x offset
    // it starts at 160 - 70 = 90.
    bezel_->setFrame({area.midX() + xOffset_ - bezelSize.width / 2,
                      area.midY() + yOffset_ - bezelSize.height / 2, bezelSize.width,
                      bezelSize.height});

    double y = margin_;
    auto place = [&](ui::View* view, ui::Size size) {
        if (size.height <= 0)
            return;
        // A y past the margin means a part is already placed, so padding falls only between parts,
        // matching the height summed above.
        if (y > margin_)
            y += kPadding;
        view->setFrame({(bezelSize.width - size.width) / 2, y, size.width, size.height});
        y += size.height;
    };
    if (ui::View* shown = indicator())
        place(shown, indicatorSize);
    place(label_, labelSize);
    place(detailsLabel_, detailsSize);
    label_->setHidden(labelSize.height <= 0);
    detailsLabel_->setHidden(detailsSize.height <= 0);
}

} // namespace kit
