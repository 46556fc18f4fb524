#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <QPointer>
#include <vector>

namespace ui {

class Button;
class Label;

enum class BarStyle { Default, Black };

// The bar at the top of a navigation stack: 64 points, the status bar's 20 and 44 for the title,
// the back button and the items of the top screen.
class NavigationBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 64;
    static constexpr double kStatusHeight = 20;

    // Looks that every bar created afterwards starts with (the platform's appearance settings).
    struct Appearance {
        std::optional<Color> barTintColor;
        std::optional<Color> tintColor;
        std::optional<bool> translucent;
        std::optional<BarStyle> barStyle;
        TextAttributes titleTextAttributes;
        Image backgroundImage;
    };
    static Appearance& appearance();
    static void resetAppearance();

    NavigationBar();

    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color);
    Color tintColor() const { return tint_; }
    void setTintColor(const Color& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    BarStyle barStyle() const { return style_; }
    void setBarStyle(BarStyle style);
    TextAttributes titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    Image backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const Image& image);

    // What the bar shows now: the top screen's item, and the back button (titled after the
    // previous screen) when `showsBack`.
    void showItem(NavigationItem* item, const QString& backTitle, bool showsBack,
                  std::function<void()> backAction);
    NavigationItem* topItem() const { return item_; }
    Label* titleLabel() const { return titleLabel_; }
    // The back button, or nullptr when none shows.
    Button* backButton() const;

    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    View* viewFor(const std::shared_ptr<BarButtonItem>& item);
    void rebuild();
    void restyle();
    void clearItemViews();

    NavigationItem* item_ = nullptr;
    QMetaObject::Connection itemConnection_;
    QString backTitle_;
    bool showsBack_ = false;
    std::function<void()> backAction_;
    Label* titleLabel_ = nullptr;
    Button* back_ = nullptr;
    // The views shown for the items; custom ones may go with their items at any time.
    std::vector<QPointer<View>> left_;
    std::vector<QPointer<View>> right_;
    // Item views (custom views, title view) that the items own: an item may be released, and its
    // view with it, while the bar still lists the view.
    std::vector<QPointer<View>> borrowed_;
    std::optional<Color> barTint_;
    Color tint_ = Color::systemBlueColor();
    Image backgroundImage_;
    TextAttributes titleAttributes_;
    BarStyle style_ = BarStyle::Default;
    bool translucent_ = true;
};

} // namespace ui
