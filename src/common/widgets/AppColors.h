#pragma once

#include "platform/ui/Color.h"

// The application's own colours, named once for every screen.
namespace AppColors {

// The application red: buttons, the navigation bar tint, highlighted words.
inline constexpr ui::Color red = ui::Color::rgb(243, 74, 81);
// The light band behind grouped rows and between sections.
inline constexpr ui::Color band = ui::Color::rgb(243, 244, 249);
// The grey behind lists of notices, announcements, activities and groups.
inline constexpr ui::Color listBackground = ui::Color::rgb(242, 242, 242);
// Hair lines between rows and around input rows.
inline constexpr ui::Color hairLine = ui::Color::rgb(226, 226, 226);

} // namespace AppColors
