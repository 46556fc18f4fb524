#pragma once

#include "platform/ui/Font.h"

#include <QStringList>
#include <optional>

namespace ui {
class SegmentedControl;
}

// The red segmented control of the white three-segment headers: 240 x 32 points at y 15,
// centred on a header of `headerWidth`, the first segment selected, red tint, red titles and
// white titles on the selected segment, in `font` when one is given.
namespace SegmentHeaderControl {

ui::SegmentedControl* make(const QStringList& items, double headerWidth,
                           const std::optional<ui::Font>& font = std::nullopt);

} // namespace SegmentHeaderControl
