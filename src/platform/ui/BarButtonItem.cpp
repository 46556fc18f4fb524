#include "platform/ui/BarButtonItem.h"

#include "platform/ui/BarButtonItemLook.h"
#include "platform/ui/View.h"

#include <QVariantList>

namespace ui {

BarButtonItem::BarButtonItem(const QString& title, Style style, std::function<void()> action)
    : title_(title), action_(std::move(action)), style_(style) {}

BarButtonItem::BarButtonItem(const Image& image, Style style, std::function<void()> action)
    : image_(image), action_(std::move(action)), style_(style) {}

BarButtonItem::BarButtonItem(View* customView) : customView_(customView) {}

BarButtonItem::~BarButtonItem() {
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

namespace {
constexpr char kDisabledTitleColor[] = "disabledTitleColor";
} // namespace

void setDisabledTitleColor(BarButtonItem& item, const Color& color) {
    item.setProperty(kDisabledTitleColor,
                     QVariantList{color.red(), color.green(), color.blue(), color.alpha()});
    emit item.changed();
}

std::optional<Color> disabledTitleColor(const BarButtonItem& item) {
    const QVariantList rgba = item.property(kDisabledTitleColor).toList();
    if (rgba.size() != 4)
        return std::nullopt;
    return Color(rgba[0].toDouble(), rgba[1].toDouble(), rgba[2].toDouble(), rgba[3].toDouble());
}

void BarButtonItem::trigger() {
    if (enabled_ && action_)
        action_();
}

} // namespace ui
