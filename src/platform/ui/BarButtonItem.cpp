/*
 * Each setter for a value the bar draws stores it and emits changed() so the bar can redraw. The
 * style, tag and action setters in the header emit nothing.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"


namespace ui {

BarButtonItem::BarButtonItem(const QString& title, Style style, std::function<void()> action)
    : title_(title), action_(std::move(action)), style_(style) {}

BarButtonItem::BarButtonItem(const Image& image, Style style, std::function<void()> action)
    : image_(image), action_(std::move(action)), style_(style) {}

BarButtonItem::BarButtonItem(View* customView) : customView_(customView) {}

BarButtonItem::~BarButtonItem() {
    // The item owns its custom view. The QPointer yields null if the view was already destroyed
    // elsewhere, and deleting null does nothing.
    delete customView_.data();
}

void BarButtonItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void BarButtonItem::setImage(const Image& image) {
    image_ = image;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    emit changed();
}

void BarButtonItem::setTitleTextAttributes(const TextAttributes& attributes) {
    attributes_ = attributes;
    emit changed();
}

void BarButtonItem::setTintColor(const Color& color) {
    tint_ = color;
    emit changed();
}

void BarButtonItem::setDisabledTitleColor(const Color& color) {
    disabledTitle_ = color;
    emit changed();
}

void BarButtonItem::trigger() {
    if (enabled_ && action_)
        action_();
}

} // namespace ui
