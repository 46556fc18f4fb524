#include "platform/kit/CountingLabel.h"

#include "platform/ui/Animation.h"

#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace kit {

namespace {
constexpr int kTickMs = 1000 / 30;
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
    static const QRegularExpression spec(QStringLiteral("%(?:(d|i)|\\.(\\d)f|(f))"));
    const QRegularExpressionMatch m = spec.match(format_);
    if (!m.hasMatch())
        return format_;
    QString number;
    if (m.capturedLength(1) > 0)
        number = QString::number(static_cast<long long>(std::trunc(value)));
    else
        number = QString::number(value, 'f', m.capturedLength(2) > 0 ? m.captured(2).toInt() : 6);
    QString text = format_;
    text.replace(m.capturedStart(), m.capturedLength(), number);
    return text;
}

void CountingLabel::countFrom(double start, double end, double duration) {
    start_ = start;
    end_ = end;
    durationMs_ = duration * ui::Animation::durationScale() * 1000.0;
    shown_ = start;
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
    const double twice = t * 2;
    return twice < 1 ? 0.5 * std::pow(twice, kRate) : 1.0 - 0.5 * std::pow(2 - twice, kRate);
}

void CountingLabel::tick() {
    const double t = std::min(1.0, static_cast<double>(clock_.elapsed()) / durationMs_);
    shown_ = t >= 1.0 ? end_ : start_ + (end_ - start_) * progress(t);
    setText(textForValue(shown_));
    if (t >= 1.0) {
        timer_->stop();
        if (completion_)
            completion_();
    }
}

} // namespace kit
