#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// The system font at a point size, regular or bold. Point sizes are model values (13.5 stays
// 13.5); the Qt font is rendered at that size in logical pixels, so text measured here and text
// painted on screen agree. The family is the CJK family when installed, so Chinese renders.
// A Font is a plain value that can be made before the application object exists: the family is
// resolved only when the font is measured or drawn.
class Font {
public:
    Font() = default; // system font, 17 points
    static Font systemFontOfSize(double pointSize);
    static Font boldSystemFontOfSize(double pointSize);
    static Font fontWithName(const QString& family, double pointSize);

    double pointSize() const { return pointSize_; }
    bool isBold() const { return bold_; }
    QString familyName() const { return family_.isEmpty() ? systemFamily() : family_; }
    bool isSystemFamily() const { return family_.isEmpty(); }
    Font fontWithSize(double pointSize) const;

    // Whether the face of a named family has a glyph of its own for `c` (false for the system
    // family). Main thread only.
    bool namedFamilyHasCharacter(char32_t c) const;

    // The height of one line of text in this font, in points.
    double lineHeight() const;
    QFont toQFont() const;
    // The same font with shaping turned off, for texts the shaper would leave as they are
    // (see laysOutWithoutShaping); one variant per font, so one engine.
    QFont toUnshapedQFont() const;

    // The family used for the system font: "Noto Sans CJK SC" when installed.
    static QString systemFamily();

    // Reads the system's font configuration on a thread of its own. The process keeps one, so the
    // first text measured on the main thread finds it read rather than reading it there (a
    // large part of a start's first screen); a font first used before the worker is done waits
    // for it rather than read it a second time beside it. The worker then finds the installed
    // family of each of `namedFamilies` (those the first screen uses), which the main thread
    // would otherwise ask the font matcher for there. Call early in a start, before the
    // application object exists; a later call adds its families. `read` reads the
    // configuration (fontconfig's own reading when empty).
    static void readSystemFontsInBackground(const QStringList& namedFamilies = {},
                                            std::function<void()> read = {});
    // Returns once every reading that readSystemFontsInBackground started is done, its
    // families' matching too; at once when none is under way. Any thread.
    static void waitForSystemFonts();
    // Whether a text can be measured without waiting: false while a reading that
    // readSystemFontsInBackground started is not done yet. Any thread.
    static bool isSystemConfigurationRead();
    // Returns once those readings are done (their families' matching may go on). Any thread.
    static void waitForSystemConfiguration();

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(QString family, double size, bool bold)
        : family_(std::move(family)), pointSize_(size), bold_(bold) {}

    QString family_; // empty: the system family
    double pointSize_ = 17;
    bool bold_ = false;
};

} // namespace ui
