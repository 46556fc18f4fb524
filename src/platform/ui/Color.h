#pragma once

#include <QColor>
#include <ostream>

namespace ui {

// A colour as the screens describe it: red, green and blue from 0 to 255 and an alpha from 0 to 1.
// The components are doubles so that grey levels given as fractions (0.4 -> 102) stay exact.
class Color {
public:
    constexpr Color() = default; // clear
    constexpr Color(double r, double g, double b, double a = 1.0)
        : red_(r), green_(g), blue_(b), alpha_(a) {}

    static constexpr Color rgb(double r, double g, double b, double a = 1.0) {
        return {r, g, b, a};
    }
    // A grey from white level 0..1, as the platform's "white" colour constructor takes it.
    static constexpr Color colorWithWhite(double white, double a = 1.0) {
        return {white * 255, white * 255, white * 255, a};
    }
    static Color fromQColor(const QColor& c) {
        return {c.redF() * 255, c.greenF() * 255, c.blueF() * 255, c.alphaF()};
    }

    static constexpr Color clearColor() { return {0, 0, 0, 0}; }
    static constexpr Color whiteColor() { return colorWithWhite(1.0); }
    static constexpr Color blackColor() { return colorWithWhite(0.0); }
    static constexpr Color grayColor() { return colorWithWhite(0.5); }
    static constexpr Color lightGrayColor() { return colorWithWhite(2.0 / 3.0); }
    static constexpr Color darkGrayColor() { return colorWithWhite(1.0 / 3.0); }
    static constexpr Color redColor() { return {255, 0, 0}; }
    static constexpr Color greenColor() { return {0, 255, 0}; }
    static constexpr Color blueColor() { return {0, 0, 255}; }
    static constexpr Color orangeColor() { return {255, 127.5, 0}; }
    static constexpr Color yellowColor() { return {255, 255, 0}; }
    // The platform's default tint of controls and bar items.
    static constexpr Color systemBlueColor() { return {0, 122, 255}; }

    constexpr double red() const { return red_; }
    constexpr double green() const { return green_; }
    constexpr double blue() const { return blue_; }
    constexpr double alpha() const { return alpha_; }
    constexpr bool isClear() const { return alpha_ <= 0; }
    constexpr Color colorWithAlphaComponent(double a) const { return {red_, green_, blue_, a}; }

    QColor toQColor() const {
        return QColor::fromRgbF(static_cast<float>(red_ / 255), static_cast<float>(green_ / 255),
                                static_cast<float>(blue_ / 255), static_cast<float>(alpha_));
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha()
              << ")";
}

} // namespace ui
