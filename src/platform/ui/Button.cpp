/*
 * Per-state values live in maps keyed by the state's bits, and lookup falls back to the Normal
 * entry, then to a fixed default. Every content setter calls refreshContent, which pushes the
 * current state's title, colour and image into the lazily made label and image view and asks for
 * layout. layoutSubviews then places them from contentRectForBounds through
 * imageRectForContentRect and titleRectForContentRect, which share groupX so image and title sit
 * side by side as one group. drawRect paints only the background image.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
    // Only the normal title colour is preset, so every other state falls back to it: system blue
    // for system buttons, white otherwise.
    titleColors_[unsigned(ControlState::Normal)] =
        type == ButtonType::System ? Color::systemBlueColor() : Color::whiteColor();
    refreshContent();
}

ImageView* Button::imageView() const {
    if (!imageView_) {
        // The view is made on demand from a const getter, so the cast is needed to add it; index 0
        // puts it under the title label and any subclass views.
        auto* self = const_cast<Button*>(this);
        imageView_ = new ImageView();
        imageView_->setContentMode(ContentMode::Center);
        imageView_->setHidden(currentImage().isNull());
        self->insertSubviewAtIndex(imageView_, 0);
        self->setNeedsLayout();
    }
    return imageView_;
}

Label* Button::titleLabel() const {
    if (!titleLabel_) {
        auto* self = const_cast<Button*>(this);
        titleLabel_ = new Label();
        titleLabel_->setFont(Font::systemFontOfSize(15));
        titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
        titleLabel_->setHidden(currentTitle().isEmpty());
        if (imageView_)
            self->insertSubviewAboveSubview(titleLabel_, imageView_);
        else
            self->insertSubviewAtIndex(titleLabel_, 0);
        self->setNeedsLayout();
    }
    return titleLabel_;
}

template <typename T>
T Button::lookup(const std::map<unsigned, T>& map, ControlState state, const T& fallback) {
    // Only an exact key matches: a combined state such as highlighted-and-selected falls back to
    // Normal and then the default, never to highlighted alone.
    auto it = map.find(unsigned(state));
    if (it != map.end())
        return it->second;
    it = map.find(unsigned(ControlState::Normal));
    return it != map.end() ? it->second : fallback;
}

void Button::setTitle(const QString& title, ControlState state) {
    titles_[unsigned(state)] = title;
    refreshContent();
}

QString Button::titleForState(ControlState state) const {
    return lookup(titles_, state, QString());
}

void Button::setTitleColor(const Color& color, ControlState state) {
    titleColors_[unsigned(state)] = color;
    refreshContent();
}

Color Button::titleColorForState(ControlState state) const {
    // A pressed system button with no colour for that exact state shows the looked-up colour at
    // 0.2 alpha; a blue normal title becomes blue at alpha 0.2.
    if (type_ == ButtonType::System && (state & ControlState::Highlighted) &&
        !titleColors_.count(unsigned(state)))
        return lookup(titleColors_, state, Color::whiteColor()).colorWithAlphaComponent(0.2);
    return lookup(titleColors_, state, Color::whiteColor());
}

void Button::setImage(const Image& image, ControlState state) {
    images_[unsigned(state)] = image;
    refreshContent();
}

Image Button::imageForState(ControlState state) const {
    return lookup(images_, state, Image());
}

void Button::setBackgroundImage(const Image& image, ControlState state) {
    backgrounds_[unsigned(state)] = image;
    refreshContent();
}

Image Button::backgroundImageForState(ControlState state) const {
    return lookup(backgrounds_, state, Image());
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    adjustsWhenHighlighted_ = adjusts;
    refreshContent();
}

void Button::stateDidChange() {
    refreshContent();
    Control::stateDidChange();
}

void Button::refreshContent() {
    const ControlState s = state();
    const QString title = titleForState(s);
    // No label is made just to show an empty title; once it exists it is always updated, so
    // clearing the title also blanks it.
    if (titleLabel_ || !title.isEmpty()) {
        titleLabel()->setText(title);
        titleLabel_->setTextColor(titleColorForState(s));
    }
    const Image image = imageForState(s);
    if (imageView_ || !image.isNull()) {
        imageView()->setImage(image);
        // A pressed button darkens an image that has no pressed picture of its own.
        const bool ownHighlight = images_.count(unsigned(s)) != 0;
        imageView_->setDimmed(isHighlighted() && adjustsWhenHighlighted_ && !ownHighlight);
    }
    setNeedsLayout();
    update();
}

Size Button::imageSize() const {
    const Image image = currentImage();
    return image.isNull() ? Size() : image.size();
}

Size Button::titleSize(double maxWidth) const {
    if (currentTitle().isEmpty())
        return {};
    // Measured unconstrained, then cut to the room given; a negative room gives width 0.
    const Size natural = titleLabel()->sizeThatFits({0, 0});
    return {std::min(natural.width, std::max(0.0, maxWidth)), natural.height};
}

Rect Button::contentRectForBounds(const Rect& bounds) const {
    return bounds.inset(contentInsets_);
}

double Button::groupX(const Rect& area, double groupWidth) const {
    // Fill places the group like Left. For Center, an area at x 10 that is 100 wide and a group 40
    // wide give 10 + 30 = 40, while a 140-wide group gives 10.
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
        return area.x();
    case ContentHorizontalAlignment::Right:
        return area.maxX() - groupWidth;
    case ContentHorizontalAlignment::Center:
        break;
    }
    // A group wider than its area starts at the area's leading edge rather than before it.
    return area.x() + std::max(0.0, (area.width() - groupWidth) / 2);
}

static double alignY(ContentVerticalAlignment a, const Rect& area, double h) {
    switch (a) {
    case ContentVerticalAlignment::Top:
    case ContentVerticalAlignment::Fill:
        return area.y();
    case ContentVerticalAlignment::Bottom:
        return area.maxY() - h;
    case ContentVerticalAlignment::Center:
        break;
    }
    // Unlike groupX, nothing holds a taller item inside: a negative gap centres it so that it
    // starts above the area's top.
    return area.y() + (area.height() - h) / 2;
}

double Button::titleRoom(const Rect& titleArea) const {
    // The room the image takes beside the title: negative image insets lend theirs to the title.
    const double image = imageSize().width + imageInsets_.left + imageInsets_.right;
    // Example: a 100-wide title area and a 30-point image with insets 5 and 5 leave 60, while
    // insets of -20 and 0 leave 90. The clamp keeps the result between 0 and the area width.
    return titleArea.width() - std::clamp(image, 0.0, std::max(0.0, titleArea.width()));
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
    const Rect area = contentRect.inset(imageInsets_);
    Size image = imageSize();
    image.width = std::min(image.width, std::max(0.0, area.width()));
    image.height = std::min(image.height, std::max(0.0, area.height()));
    const Size title = titleSize(titleRoom(contentRect.inset(titleInsets_)));
    // The insets move the image: by half their difference when the group is centred.
    double shift = imageInsets_.left - imageInsets_.right;
    // Left and Fill shift by the left inset only, and Right moves left by the right inset; centred
    // with insets 10 and 4, the image moves right by 3.
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
        shift = imageInsets_.left;
        break;
    case ContentHorizontalAlignment::Right:
        shift = -imageInsets_.right;
        break;
    case ContentHorizontalAlignment::Center:
        shift /= 2;
        break;
    }
    return {groupX(contentRect, image.width + title.width) + shift,
            alignY(contentVerticalAlignment(), area, image.height), image.width, image.height};
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
    const Rect area = contentRect.inset(titleInsets_);
    const Size image = imageSize();
    const double imageWidth = std::min(image.width, std::max(0.0, contentRect.width()));
    const Size title = titleSize(titleRoom(area));
    double height = std::min(title.height, std::max(0.0, area.height()));
    // Fill stretches the label to the whole area height, even past its text.
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill)
        height = area.height();
    // The title stays inside its area, over room that the image's insets gave up.
    const double x =
        std::min(groupX(area, imageWidth + title.width) + imageWidth, area.maxX() - title.width);
    return {x, alignY(contentVerticalAlignment(), area, height), title.width, height};
}

void Button::layoutSubviews() {
    const Rect content = contentRectForBounds(bounds());
    if (imageView_) {
        imageView_->setFrame(imageRectForContentRect(content));
        // Hidden is refreshed here as well as at creation, because a state change may leave no
        // image or title for the current state.
        imageView_->setHidden(currentImage().isNull());
    }
    if (titleLabel_) {
        titleLabel_->setFrame(titleRectForContentRect(content));
        titleLabel_->setHidden(currentTitle().isEmpty());
    }
}

Size Button::sizeThatFits(const Size&) const {
    const Size image = imageSize();
    // Image and title insets are not counted: the size is the content side by side plus the
    // content insets, rounded up.
    const Size title = currentTitle().isEmpty() ? Size() : titleLabel()->sizeThatFits({0, 0});
    return {std::ceil(image.width + title.width + contentInsets_.left + contentInsets_.right),
            std::ceil(std::max(image.height, title.height) + contentInsets_.top +
                      contentInsets_.bottom)};
}

void Button::drawRect(QPainter& painter, const Rect& rect) {
    const Image background = currentBackgroundImage();
    if (background.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), background.toQImage());
    // A pressed button with no background of its own for that exact state gets a translucent black
    // wash over the shown picture.
    if (isHighlighted() && adjustsWhenHighlighted_ && !backgrounds_.count(unsigned(state())))
        painter.fillRect(QRectF(0, 0, rect.width(), rect.height()), QColor(0, 0, 0, 60));
}

} // namespace ui
