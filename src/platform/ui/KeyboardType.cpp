/*
 * Maps each keyboard type to Qt input-method hints. Number and phone pads ask for digits only, and
 * types with no matching hint ask for nothing.
 */
#include "platform/ui/KeyboardType.h"

namespace ui {

Qt::InputMethodHints inputMethodHintsFor(KeyboardType type) {
    switch (type) {
    case KeyboardType::NumberPad:
    case KeyboardType::PhonePad:
        return Qt::ImhDigitsOnly;
    case KeyboardType::DecimalPad:
        return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::EmailAddress:
        return Qt::ImhEmailCharactersOnly;
    case KeyboardType::URL:
        return Qt::ImhUrlCharactersOnly;
    default:
        return Qt::ImhNone;
    }
}

} // namespace ui
