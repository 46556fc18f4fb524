/*
 * Draws a random code of Length characters from Characters over noise lines and dots, each
 * character centred in its own cell with a random turn and colour. The code and a noise seed both
 * come from one shared random source that tests can replace. Each paint reseeds a local generator
 * from the seed, so repeated paints match.
 */
#include "platform/kit/PictureCodeView.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace kit {

const QString PictureCodeView::Characters =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

namespace {

constexpr int kNoiseLines = 4;
constexpr int kNoiseDots = 30;
constexpr int kMaxTurnDegrees = 15;

// Shared by every view; an empty function means the global generator is used.
PictureCodeView::RandomSource& source() {
    static PictureCodeView::RandomSource instance;
    return instance;
}

int randomBelow(int bound) {
    if (bound <= 0)
        return 0;
    const auto& custom = source();
    const int value = custom ? custom(bound) : int(QRandomGenerator::global()->bounded(bound));
    // A custom source's answer is clamped into [0, bound), so even an out-of-range test value
    // still indexes Characters.
    return qBound(0, value, bound - 1);
}

} // namespace

PictureCodeView::PictureCodeView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::rgb(236, 238, 242));
    addTapGestureRecognizer([this] { changeCode(); });
    changeCode();
}

void PictureCodeView::setRandomSource(RandomSource random) {
    source() = std::move(random);
}

void PictureCodeView::changeCode() {
    QString code;
    for (int i = 0; i < Length; ++i)
        code.append(Characters.at(randomBelow(int(Characters.size()))));
    code_ = code;
    // The seed comes from the same source, so a scripted source fixes the noise as well as the
    // characters.
    noiseSeed_ = quint32(randomBelow(1 << 30));
    setNeedsDisplay();
}

void PictureCodeView::drawRect(QPainter& painter, const ui::Rect& rect) {
    ui::View::drawRect(painter, rect);
    const double w = bounds().width();
    const double h = bounds().height();
    if (w <= 0 || h <= 0)
        return;
    // The noise follows its own seed, so a redraw of the same code looks the same.
    QRandomGenerator noise(noiseSeed_);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kNoiseLines; ++i) {
        painter.setPen(QPen(QColor::fromHsv(int(noise.bounded(360)), 90, 190), 1));
        painter.drawLine(QPointF(noise.bounded(w), noise.bounded(h)),
                         QPointF(noise.bounded(w), noise.bounded(h)));
    }
    for (int i = 0; i < kNoiseDots; ++i) {
        painter.setPen(QPen(QColor::fromHsv(int(noise.bounded(360)), 80, 170), 1.5));
        painter.drawPoint(QPointF(noise.bounded(w), noise.bounded(h)));
    }

    QFont font = painter.font();
    font.setPixelSize(int(h * 0.6));
    font.setBold(true);
    painter.setFont(font);
    // The width is split into Length cells with each character centred in one: a width of 120
    // gives 30-wide cells centred at 15, 45, 75 and 105.
    const double cell = w / Length;
    for (int i = 0; i < code_.size(); ++i) {
        painter.save();
        painter.translate(cell * i + cell / 2, h / 2);
        // bounded(31) minus 15 gives a turn between -15 and 15 degrees.
        painter.rotate(noise.bounded(2 * kMaxTurnDegrees + 1) - kMaxTurnDegrees);
        painter.setPen(QColor::fromHsv(int(noise.bounded(360)), 200, 110));
        painter.drawText(QRectF(-cell / 2, -h / 2, cell, h), Qt::AlignCenter, code_.mid(i, 1));
        painter.restore();
    }
}

} // namespace kit
