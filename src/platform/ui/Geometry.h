/*
 * Value types for model geometry: a point, a size, edge insets, a rectangle made of an origin and
 * a size, and a run of UTF-16 units. They convert to Qt types, compare within a tolerance, and
 * print for tests. Rect derives all its edges from origin and size and never normalises them, so a
 * negative size stays as given.
 */
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>
#include <ostream>

namespace ui {

// Model geometry in points (one point is one logical pixel). Doubles throughout: 0.5-point hair
// lines and fractional centres are real values of the layout, not rounding artefacts.

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}
    QPointF toQPointF() const { return {x, y}; }
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    QSizeF toQSizeF() const { return {width, height}; }
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r)
        : top(t), left(l), bottom(b), right(r) {}
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    // Copies x, y, width and height as QRectF holds them; a negative QRectF width stays negative.
    static Rect fromQRectF(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr double minX() const { return origin.x; }
    constexpr double minY() const { return origin.y; }
    // Rect(10, 0, 30, 5) has midX 25 and maxX 40.
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr double maxX() const { return origin.x + size.width; }
    constexpr double maxY() const { return origin.y + size.height; }
    constexpr Point center() const { return {midX(), midY()}; }
    // A zero or negative side makes a rect empty, so Rect(0, 0, 0, 10) is empty.
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open: Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5).
    constexpr bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // Rects that only share an edge do not intersect: for (0, 0, 10, 10) and (10, 0, 5, 5), 10 <
    // 10 fails. An empty rect intersects nothing.
    constexpr bool intersects(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && minX() < r.maxX() &&
               r.minY() < maxY() && minY() < r.maxY();
    }
    constexpr Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Shrinks by the insets (negative insets grow it).
    constexpr Rect inset(const EdgeInsets& e) const {
        // Rect(0, 0, 100, 50) inset by {5, 10, 5, 10} gives (10, 5, 80, 40); insets wider than the
        // rect leave a negative width, which isEmpty reports.
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                size.height - e.top - e.bottom};
    }
    constexpr Rect insetBy(double dx, double dy) const {
        // dx comes off both sides: Rect(0, 0, 100, 50).insetBy(10, 5) gives (10, 5, 80, 40).
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    QRectF toQRectF() const { return {origin.x, origin.y, size.width, size.height}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A run of characters (UTF-16 code units, as QString counts them).
struct Range {
    int location = 0;
    int length = 0;

    constexpr Range() = default;
    constexpr Range(int loc, int len) : location(loc), length(len) {}
    // One past the last unit: Range(3, 4).end() is 7.
    constexpr int end() const { return location + length; }
    friend constexpr bool operator==(const Range&, const Range&) = default;
};

// Equality within a small tolerance, for values that went through arithmetic.
inline bool nearlyEqual(double a, double b, double tolerance = 1e-6) {
    // The tolerance is absolute and inclusive, so it suits values near the size of points, not
    // large or tiny ones.
    return std::fabs(a - b) <= tolerance;
}
inline bool nearlyEqual(const Rect& a, const Rect& b, double tolerance = 1e-6) {
    // Compares origin and size component by component, each within the same tolerance.
    return nearlyEqual(a.x(), b.x(), tolerance) && nearlyEqual(a.y(), b.y(), tolerance) &&
           nearlyEqual(a.width(), b.width(), tolerance) &&
           nearlyEqual(a.height(), b.height(), tolerance);
}

// Readable values in test failure messages.
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << "(" << s.width << " x " << s.height << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline std::ostream& operator<<(std::ostream& os, const EdgeInsets& e) {
    // Printed in constructor order: top, left, bottom, right.
    return os << "{" << e.top << ", " << e.left << ", " << e.bottom << ", " << e.right << "}";
}

} // namespace ui
