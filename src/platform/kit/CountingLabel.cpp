/*
 * Animates a number: countFrom records the start, the end and a scaled duration, shows the start,
 * and runs a timer of about 30 Hz. Each tick takes the elapsed fraction, eases it by the method
 * and shows the interpolated value through textForValue. A duration that scales to zero or less
 * jumps to the end and runs the completion at once. textForValue uses the format block when one is
 * set, and otherwise fills in the format's first supported spec.
 */
#include "platform/kit/CountingLabel.h"

#include "platform/ui/Animation.h"

#include <QTimer>
#include <cmath>

namespace kit {

namespace {
// Integer division gives 33 ms, about 30 ticks a second.
constexpr int kTickMs = 1000 / 30;
// With 3, EaseIn at t = 0.5 gives 0.125 and EaseOut gives 0.875.
constexpr double kRate = 3.0; // steepness of the eased curves
} // namespace

CountingLabel::CountingLabel(const ui::Rect& frame) : ui::Label(frame) {
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &CountingLabel::tick);
}

CountingLabel::~CountingLabel() = default;

void CountingLabel::setFormat(const QString& format) {
    format_ = format;
    setText(textForValue(shown_));
}

QString CountingLabel::textForValue(double value) const {
    if (formatBlock_)
        return formatBlock_(value);
    // The first "%d", "%i", "%f" or "%.Nf" of the format takes the number.
    const QString& f = format_;
    // Every '%' followed by a character is tried; other kinds such as "%s" are skipped, so in
    // "%%d" the second '%' matches.
    for (qsizetype at = f.indexOf(QLatin1Char('%')); at >= 0 && at + 1 < f.size();
         at = f.indexOf(QLatin1Char('%'), at + 1)) {
        const QChar kind = f.at(at + 1);
        QString number;
        qsizetype length = 2;
        if (kind == QLatin1Char('d') || kind == QLatin1Char('i')) {
            // The value is truncated toward zero: 2.9 shows as "2" and −2.9 as "-2".
            number = QString::number(static_cast<long long>(std::trunc(value)));
        } else if (kind == QLatin1Char('f')) {
            number = QString::number(value, 'f', 6);
        } else if (kind == QLatin1Char('.') && at + 3 < f.size() &&
                   f.at(at + 3) == QLatin1Char('f') && f.at(at + 2) >= QLatin1Char('0') &&
                   f.at(at + 2) <= QLatin1Char('9')) {
            // Only one precision digit is read: "%.2f" with 3.14159 gives "3.14", and the four
            // characters are replaced. "%.10f" is not matched.
            number = QString::number(value, 'f', f.at(at + 2).unicode() - '0');
            length = 4;
        } else {
            continue;
        }
        QString text = f;
        text.replace(at, length, number);
        return text;
    }
    // A format with no supported spec is shown as it stands, without the number.
    return f;
}

void CountingLabel::countFrom(double start, double end, double duration) {
    start_ = start;
    end_ = end;
    // Seconds × animation scale × 1000 gives milliseconds; a scale of 0 makes this 0.
    durationMs_ = duration * ui::Animation::durationScale() * 1000.0;
    shown_ = start;
    // A replaced counting never reaches its end, so only the new counting's completion runs.
    timer_->stop();
    if (durationMs_ <= 0) {
        shown_ = end;
        setText(textForValue(end));
        if (completion_)
            completion_();
        return;
    }
    setText(textForValue(start));
    clock_.start();
    timer_->start();
}

void CountingLabel::countFromCurrentValueTo(double end, double duration) {
    // This starts from whatever is shown, including a value in the middle of a counting.
    countFrom(currentValue(), end, duration);
}

double CountingLabel::currentValue() const {
    return shown_;
}

bool CountingLabel::isCounting() const {
    return timer_->isActive();
}

double CountingLabel::progress(double t) const {
    switch (method_) {
    case CountingMethod::Linear:
        return t;
    case CountingMethod::EaseIn:
        return std::pow(t, kRate);
    case CountingMethod::EaseOut:
        return 1.0 - std::pow(1.0 - t, kRate);
    case CountingMethod::EaseInOut:
        break;
    }
    // EaseInOut joins two halves that meet at 0.5: t = 0.25 gives 0.5 · 0.5³ = 0.0625, and t =
    // 0.75 gives 1 − 0.0625 = 0.9375.
    const double twice = t * 2;
    return twice < 1 ? 0.5 * std::pow(twice, kRate) : 1.0 - 0.5 * std::pow(2 - twice, kRate);
}

void CountingLabel::tick() {
    // The fraction is capped at 1: 700 ms into a 500 ms counting gives 1. durationMs_ is positive
    // here, because countFrom returns before starting the timer otherwise.
    const double t = std::min(1.0, static_cast<double>(clock_.elapsed()) / durationMs_);
    // The last tick shows end_ itself rather than a value computed by the curve.
    shown_ = t >= 1.0 ? end_ : start_ + (end_ - start_) * progress(t);
    setText(textForValue(shown_));
    if (t >= 1.0) {
        timer_->stop();
        if (completion_)
            completion_();
    }
}

} // namespace kit
