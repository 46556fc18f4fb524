#pragma once

#include "common/records/TextInteger.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>
#include <climits>
#include <optional>

// Counts kept as texts in the settings store, read as the platform's intValue reads a text: the
// integer it starts with ("5" 5, "12abc" 12, "abc" 0, saturated at the int range); nothing
// stored reads 0.
namespace StoredCount {

inline int intValue(const QString& text) {
    return int(leadingTextInteger(text, INT_MIN, INT_MAX));
}

inline int intValue(const std::optional<ns::DefaultsValue>& value) {
    if (!value || !std::holds_alternative<QString>(*value))
        return 0;
    return intValue(std::get<QString>(*value));
}

inline int intValue(const std::optional<QString>& value) {
    return value ? intValue(*value) : 0;
}

} // namespace StoredCount
