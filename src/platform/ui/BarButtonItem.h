#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace ui {

// An item of a navigation bar: a title, an image or a view of the caller's. The bar draws it
// and runs its action when it is tapped. Items are shared (std::shared_ptr) between the screen
// that made them and its navigation item.
class BarButtonItem : public QObject {
    Q_OBJECT

public:
    enum class Style { Plain, Bordered, Done };

    BarButtonItem(const QString& title, Style style, std::function<void()> action);
    BarButtonItem(const Image& image, Style style, std::function<void()> action);
    // Takes ownership of the view; the bar shows it as it is (its own touches, its own size).
    explicit BarButtonItem(View* customView);
    ~BarButtonItem() override;

    QString title() const { return title_; }
    virtual void setTitle(const QString& title);
    Image image() const { return image_; }
    void setImage(const Image& image);
    View* customView() const { return customView_; }
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Title colour and font; unset parts come from the bar (its tint colour).
    TextAttributes titleTextAttributes() const { return attributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(const Color& color);
    // The title colour while disabled, where the item has one of its own; without one the bar
    // fades the item's normal title colour.
    std::optional<Color> disabledTitleColor() const { return disabledTitle_; }
    void setDisabledTitleColor(const Color& color);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // The action itself, which runs whether or not the item is enabled.
    const std::function<void()>& action() const { return action_; }
    // Runs the action as a tap on the item would.
    void trigger();

signals:
    void changed();

private:
    QString title_;
    Image image_;
    QPointer<View> customView_;
    TextAttributes attributes_;
    std::optional<Color> tint_;
    std::optional<Color> disabledTitle_;
    std::function<void()> action_;
    Style style_ = Style::Plain;
    bool enabled_ = true;
    int tag_ = 0;
};

} // namespace ui
