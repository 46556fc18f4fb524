#pragma once

#include <ostream>

namespace ui {

// A row of a section of a table (or an item of a collection).
struct IndexPath {
    int section = 0;
    int row = 0;

    static constexpr IndexPath indexPathForRowInSection(int row, int section) {
        return {section, row};
    }
    constexpr int item() const { return row; }
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator<(const IndexPath& a, const IndexPath& b) {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
    return os << "[" << p.section << ", " << p.row << "]";
}

} // namespace ui
