#pragma once

#include "platform/ui/View.h"

#include <QString>
#include <functional>

namespace kit {

// A picture code: four characters from the digits and the Latin letters of both cases, drawn
// readable over a light background with some noise (lines and dots, the characters slightly
// turned). A tap or changeCode() draws a new code.
class PictureCodeView : public ui::View {
    Q_OBJECT

public:
    static constexpr int Length = 4;
    static const QString Characters; // "0-9A-Za-z", 62 characters

    // Answers a whole number in [0, bound): the source of the characters and the noise.
    using RandomSource = std::function<int(int bound)>;

    explicit PictureCodeView(const ui::Rect& frame = {});

    QString changeString() const { return code_; }
    void changeCode();

    // Tests pass a predictable source; the default is the system's random generator. A new
    // code is drawn from the new source at once.
    static void setRandomSource(RandomSource source);

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override;

private:
    QString code_;
    quint32 noiseSeed_ = 0;
};

} // namespace kit
