#pragma once

#include <Qt>

namespace ui {

// The keyboard an editable text asks for.
enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

// The input-method hints that stand for the keyboard.
Qt::InputMethodHints inputMethodHintsFor(KeyboardType type);

} // namespace ui
