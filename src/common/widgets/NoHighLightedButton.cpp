/*
 * A custom-type button that switches off the darkening of its image while highlighted, once, at
 * construction.
 */
#include "common/widgets/NoHighLightedButton.h"

NoHighLightedButton::NoHighLightedButton(const ui::Rect& frame)
    : ui::Button(frame, ui::ButtonType::Custom) {
    setAdjustsImageWhenHighlighted(false);
}
