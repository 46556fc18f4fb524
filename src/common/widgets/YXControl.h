#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <QString>
#include <functional>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// Factories of plain views. Each returns a new view that the caller adds to its tree; empty
// names and texts and a missing colour are skipped.
class YXControl {
public:
    YXControl() = delete;

    // A view with the frame and, when given, the background colour.
    static ui::View* createViewWithFrame(const ui::Rect& frame,
                                         std::optional<ui::Color> color = std::nullopt);
    // A left-aligned label of the system font at that size, any number of lines broken by
    // character.
    static ui::Label* createLabelWithFrame(const ui::Rect& frame, double fontSize,
                                           const QString& text);
    // A custom button with black normal title colour; the title, image and background image
    // of the normal state when given; the action on touch-up-inside when given.
    static ui::Button* createButtonWithFrame(const ui::Rect& frame, const QString& title,
                                             const QString& imageName, const QString& bgImageName,
                                             std::function<void()> action);
    // An image view with the named image when given; it takes touches.
    static ui::ImageView* createImageViewFrame(const ui::Rect& frame, const QString& imageName);
};
