#include "platform/ui/Font.h"

#include "platform/foundation/Dispatch.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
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

struct InstalledFamily {
    QString family;
    FcCharSet* characters = nullptr; // kept for the process; null when unknown
};

// The installed family the font matcher gives for `family` (a stand-in when it is missing), and
// the characters its face has, asked of the matcher itself: a font engine made only to learn
// them would cost a start as much as one that draws. A named family lacks Chinese: the
// characters it has no glyph for then come from the system family, as on the phone, not from
// whichever CJK face the matcher ranks first (a Japanese one, with its own glyph forms and a
// second large face to load). Main thread only.
const InstalledFamily& installedFamily(const QString& family) {
    static QHash<QString, InstalledFamily> resolved;
    auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    InstalledFamily installed;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* matched = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
            installed.family = QString::fromUtf8(reinterpret_cast<const char*>(matched));
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch)
            installed.characters = FcCharSetCopy(characters);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (installed.family.isEmpty())
        installed.family = QFontInfo(QFont(family)).family();
    return *resolved.insert(family, installed);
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
        font.setFamilies({installedFamily(family_).family, systemFamily()});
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

bool Font::namedFamilyHasCharacter(char32_t c) const {
    if (family_.isEmpty())
        return false;
    const FcCharSet* characters = installedFamily(family_).characters;
    if (characters)
        return FcCharSetHasChar(characters, c);
    QFont named = toQFont();
    named.setFamilies({named.families().constFirst()});
    return QRawFont::fromFont(named).supportsCharacter(c);
}

double Font::lineHeight() const {
    // Measured with the variant text blocks mostly use in this font (see laysOutWithoutShaping):
    // the unshaped one for the system family's Chinese, the shaped one for a named family, whose
    // texts are shaped unless they are Chinese it lacks. The height is the same either way, and
    // measuring the other variant would load a second engine.
    return QFontMetricsF(isSystemFamily() ? toUnshapedQFont() : toQFont()).height();
}

} // namespace ui
