#pragma once

#include "platform/ui/Label.h"

#include <QElapsedTimer>
#include <functional>

class QTimer;

namespace kit {

// How the shown value moves from the start to the end over the duration.
enum class CountingMethod { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// A label that counts from one number to another over a duration, showing each value through
// its format ("%d" by default; "%.2f" and the like for fractions) or its format block. Counts
// on the main thread; the durations follow the screen layer's animation scale (0 in tests: the
// end value shows at once).
class CountingLabel : public ui::Label {
    Q_OBJECT

public:
    explicit CountingLabel(const ui::Rect& frame = {});
    ~CountingLabel() override;

    QString format() const { return format_; }
    // Only the first "%d" (or "%i") or "%.Nf" is replaced by the value; the rest is literal.
    void setFormat(const QString& format);
    // Replaces the format: the text of each value.
    void setFormatBlock(std::function<QString(double)> block) { formatBlock_ = std::move(block); }
    CountingMethod method() const { return method_; }
    void setMethod(CountingMethod method) { method_ = method; }
    // Runs once each counting has reached its end value.
    void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

    // Shows `start` and counts to `end` in `duration` seconds; a counting under way is replaced.
    void countFrom(double start, double end, double duration);
    void countFromCurrentValueTo(double end, double duration);
    // The value shown now.
    double currentValue() const;
    bool isCounting() const;

    // The text of a value under the current format.
    QString textForValue(double value) const;

private:
    void tick();
    double progress(double t) const;

    QString format_ = QStringLiteral("%d");
    std::function<QString(double)> formatBlock_;
    std::function<void()> completion_;
    CountingMethod method_ = CountingMethod::EaseInOut;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
    double start_ = 0;
    double end_ = 0;
    double durationMs_ = 0;
    double shown_ = 0;
};

} // namespace kit
