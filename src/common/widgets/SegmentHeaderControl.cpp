/*
 * Builds the header's segmented control in one call. It sets a fixed frame, centres the control
 * horizontally on the header, selects the first segment and applies the red styling. The caller
 * owns and places the returned control.
 */
#include "common/widgets/SegmentHeaderControl.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/SegmentedControl.h"

namespace {
constexpr double kControlY = 15;
constexpr double kControlWidth = 240;
constexpr double kControlHeight = 32;
} // namespace

namespace SegmentHeaderControl {

ui::SegmentedControl* make(const QStringList& items, double headerWidth,
                           const std::optional<ui::Font>& font) {
    auto* control = new ui::SegmentedControl(items);
    control->setFrame({0, kControlY, kControlWidth, kControlHeight});
    // Centring after setFrame moves only x and keeps y at 15 + 32 / 2 = 31. On a 375-wide header
    // the control spans x 67.5 to 307.5.
    control->setCenter({headerWidth / 2, control->center().y});
    control->setSelectedSegmentIndex(0);
    control->setTintColor(AppColors::red);
    control->setTitleTextAttributes({font, AppColors::red}, ui::ControlState::Normal);
    control->setTitleTextAttributes({font, ui::Color::whiteColor()}, ui::ControlState::Selected);
    return control;
}

} // namespace SegmentHeaderControl
