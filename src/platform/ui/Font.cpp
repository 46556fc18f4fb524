#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QStringList>

namespace ui {

QString Font::systemFamily() {
    // Named, not looked up: listing every installed family costs a large part of the start-up,
    // and the font matcher falls back to the system's own font when this one is missing.
    return QStringLiteral("Noto Sans CJK SC");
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
    QFont font(familyName());
    // Pixel sizes are whole numbers in Qt; a point here is one logical pixel.
    font.setPixelSize(qMax(1, qRound(pointSize_)));
    font.setBold(bold_);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

double Font::lineHeight() const {
    return QFontMetricsF(toQFont()).height();
}

} // namespace ui
