#include "platform/ui/Font.h"

#include "platform/foundation/Dispatch.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <optional>

namespace ui {

QString Font::systemFamily() {
    // Named, not looked up: listing every installed family costs a large part of the start-up,
    // and the font matcher falls back to the system's own font when this one is missing.
    return QStringLiteral("Noto Sans CJK SC");
}

namespace {

struct InstalledFamily {
    QString family;                  // empty when the font matcher gave none
    FcCharSet* characters = nullptr; // kept for the process; null when unknown
};

// The installed family the font matcher gives for `family` and the characters its face has,
// asked of the matcher itself: a font engine made only to learn them would cost a start as
// much as one that draws. Any thread.
InstalledFamily matchInstalledFamily(const QString& family) {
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
    return installed;
}

// The families the start's worker matches, handed to the main thread once it is done.
struct EarlyMatches {
    std::mutex mutex;
    std::condition_variable done;
    QStringList asked;
    std::atomic<int> reading = 0; // calls whose worker has not read the configuration yet
    int pending = 0;              // calls whose worker has not handed its matches over yet
    QHash<QString, InstalledFamily> found;
};

EarlyMatches& earlyMatches() {
    static EarlyMatches matches;
    return matches;
}

} // namespace

void Font::readSystemFontsInBackground(const QStringList& namedFamilies,
                                       std::function<void()> read) {
    auto& early = earlyMatches();
    {
        std::lock_guard lock(early.mutex);
        early.asked += namedFamilies;
        ++early.reading;
        ++early.pending;
    }
    // Qt's font database on this system is fontconfig's: it takes the configuration read here.
    ns::Dispatch::newThread([namedFamilies, read = std::move(read)] {
        if (read)
            read();
        else
            FcInit();
        {
            auto& early = earlyMatches();
            std::lock_guard lock(early.mutex);
            --early.reading;
            early.done.notify_all();
        }
        QHash<QString, InstalledFamily> found;
        for (const QString& family : namedFamilies)
            found.insert(family, matchInstalledFamily(family));
        auto& early = earlyMatches();
        std::lock_guard lock(early.mutex);
        early.found.insert(found);
        --early.pending;
        early.done.notify_all();
    });
}

namespace {

// Fontconfig reads its configuration on the first call that needs it, in whichever thread makes
// it; two threads that ask at once both read it in full. The main thread's first font waits for
// the start's worker instead, which is then done or nearly so. Any thread.
void awaitConfiguration() {
    auto& early = earlyMatches();
    if (early.reading.load() == 0)
        return;
    std::unique_lock lock(early.mutex);
    early.done.wait(lock, [&] { return early.reading.load() == 0; });
}

// A named family lacks Chinese: the characters it has no glyph for then come from the system
// family, as on the phone, not from whichever CJK face the matcher ranks first (a Japanese one,
// with its own glyph forms and a second large face to load). A family the start's worker was
// asked for is taken from it (waiting for it if need be). Main thread only.
const InstalledFamily& installedFamily(const QString& family) {
    awaitConfiguration();
    static QHash<QString, InstalledFamily> resolved;
    auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    std::optional<InstalledFamily> early;
    {
        auto& matches = earlyMatches();
        std::unique_lock lock(matches.mutex);
        if (matches.asked.contains(family)) {
            matches.done.wait(lock, [&] { return matches.pending == 0; });
            early = matches.found.take(family);
            matches.asked.removeOne(family);
        }
    }
    InstalledFamily installed = early ? *early : matchInstalledFamily(family);
    // A stand-in when the matcher knows nothing of it.
    if (installed.family.isEmpty())
        installed.family = QFontInfo(QFont(family)).family();
    return *resolved.insert(family, installed);
}

} // namespace

bool Font::isSystemConfigurationRead() {
    return earlyMatches().reading.load() == 0;
}

void Font::waitForSystemConfiguration() {
    awaitConfiguration();
}

void Font::waitForSystemFonts() {
    auto& early = earlyMatches();
    std::unique_lock lock(early.mutex);
    early.done.wait(lock, [&] { return early.pending == 0; });
}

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
    awaitConfiguration();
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
