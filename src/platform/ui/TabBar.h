#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

class Label;

// One tab's button on the platform's tab bar: the item's image over its title, and its badge.
class TabBarButton : public Button {
    Q_OBJECT

public:
    explicit TabBarButton(TabBarItem* item);
    TabBarItem* item() const { return item_; }
    Rect imageRectForContentRect(const Rect& contentRect) const override;
    Rect titleRectForContentRect(const Rect& contentRect) const override;
    void layoutSubviews() override;

private:
    void refresh();

    TabBarItem* item_;
    Label* badge_ = nullptr;
};

// The 49-point bar at the bottom of a tab bar controller. It shows a button per tab (made again
// from the first tab that changed whenever the tabs change, beneath any view a screen added to
// the bar, so a custom bar laid over it stays on top).
class TabBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 49;

    TabBar();

    void setItems(const std::vector<TabBarItem*>& items);
    const std::vector<TabBarItem*>& items() const { return items_; }
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    std::vector<TabBarButton*> buttons() const;

    Color tintColor() const { return tint_; }
    void setTintColor(const Color& color);
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    Image backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const Image& image);

    // A bar that its owner covers with a bar of its own makes no buttons for its items: they
    // would be made only to be taken off. Turned off, it takes off the ones it has; turned back
    // on, it makes them.
    void setMakesItemButtons(bool makes);
    bool makesItemButtons() const { return makesItemButtons_; }

    // A tap on a tab's button asks this (the controller's selection rules).
    void setOnTap(std::function<void(int)> onTap) { onTap_ = std::move(onTap); }
    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    void rebuild();
    void restyle();

    std::vector<TabBarItem*> items_;
    std::vector<QPointer<TabBarButton>> buttons_;
    std::function<void(int)> onTap_;
    std::optional<Color> barTint_;
    Color tint_ = Color::systemBlueColor();
    Image backgroundImage_;
    int selected_ = -1;
    bool translucent_ = true;
    bool makesItemButtons_ = true;
};

} // namespace ui
