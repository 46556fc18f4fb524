#pragma once

#include <QString>

// Measures and looks shared by the home page and its views.
namespace HomeLook {

inline constexpr double kHeaderHeight = 250;
inline constexpr double kHairLine = 0.5;
inline constexpr double kCounterFontSize = 50;
inline const QString kCounterFontName = QStringLiteral("Helvetica");

} // namespace HomeLook
