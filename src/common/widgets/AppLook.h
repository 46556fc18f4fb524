#pragma once

#include "common/widgets/AppColors.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"

// The application's shared look, in one place with its colours (AppColors): the heights of the
// bars around a screen's view and the faces that several screens share.
namespace AppLook {

// The status bar and the opaque navigation bar together: a pushed screen's view starts below
// them, so it is this much shorter than the screen.
inline constexpr double barsHeight = ui::NavigationBar::kHeight;
// The tab bar at the foot of a tab's root screen.
inline constexpr double tabBarHeight = ui::TabBar::kHeight;

// The face of counts, prices and coin numbers.
inline const QString numberFamily = QStringLiteral("Arial");
inline ui::Font numberFont(double size) {
    return ui::Font::fontWithName(numberFamily, size);
}

} // namespace AppLook
