#pragma once

#include "platform/ui/Color.h"

#include <optional>

namespace ui {

class BarButtonItem;

// The title colour a bar item shows while it is disabled, where the item has one of its own;
// without one the bar fades the item's normal title colour. Kept with the item's object.
void setDisabledTitleColor(BarButtonItem& item, const Color& color);
std::optional<Color> disabledTitleColor(const BarButtonItem& item);

} // namespace ui
