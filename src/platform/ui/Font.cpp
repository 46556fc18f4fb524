#include "platform/ui/Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace ui {

QString Font::systemFamily() {
    static const QString family = [] {
        const QString cjk = QStringLiteral("Noto Sans CJK SC");
        return QFontDatabase::families().contains(cjk)
                   ? cjk
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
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
