#include "platform/ui/Font.h"

#include "platform/foundation/Dispatch.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace ui {

QString Font::systemFamily() {
    // Named, not looked up: listing every installed family costs a large part of the start-up,
    // and the font matcher falls back to the system's own font when this one is missing.
    return QStringLiteral("Noto Sans CJK SC");
}

void Font::readSystemFontsInBackground() {
    // Qt's font database on this system is fontconfig's: it takes the configuration read here.
    ns::Dispatch::global([] { FcInit(); });
}

namespace {

// The installed family the font matcher gives for `family` (a stand-in when it is missing).
// A named family lacks Chinese: the characters it has no glyph for then come from the system
// family, as on the phone, not from whichever CJK face the matcher ranks first (a Japanese one,
// with its own glyph forms and a second large face to load). Main thread only.
QString installedFamily(const QString& family) {
    static QHash<QString, QString> resolved;
    auto found = resolved.constFind(family);
    if (found == resolved.constEnd())
        found = resolved.insert(family, QFontInfo(QFont(family)).family());
    return *found;
}

} // namespace

Font Font::systemFontOfSize(double pointSize) {
    return {QString(), pointSize, false};
}

Font Font::boldSystemFontOfSize(double pointSize) {
    return {QString(), pointSize, true};
}

Font Font::fontWithName(const QString& family, double pointSize) {
    return {family, pointSize, false};
}

Font Font::fontWithSize(double pointSize) const {
    return {family_, pointSize, bold_};
}

QFont Font::toQFont() const {
    QFont font;
    if (family_.isEmpty())
        font.setFamily(systemFamily());
    else
        font.setFamilies({installedFamily(family_), systemFamily()});
    // Pixel sizes are whole numbers in Qt; a point here is one logical pixel.
    font.setPixelSize(qMax(1, qRound(pointSize_)));
    font.setBold(bold_);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Font::toUnshapedQFont() const {
    QFont font = toQFont();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

double Font::lineHeight() const {
    // Measured with the variant text blocks use for Chinese: the height is the same either way,
    // and measuring the other variant would load a second engine.
    return QFontMetricsF(toUnshapedQFont()).height();
}

} // namespace ui
