#include "platform/ui/Text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <string_view>

namespace ui {

namespace {

constexpr double kUnlimited = 1e7;

QList<QTextLayout::FormatRange> formatsOf(const AttributedString& text) {
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = run.range.location;
        range.length = run.range.length;
        if (run.font)
            range.format.setFont(run.font->toQFont());
        if (run.foregroundColor)
            range.format.setForeground(run.foregroundColor->toQColor());
        if (run.underline)
            range.format.setFontUnderline(true);
        formats.append(range);
    }
    return formats;
}

bool isCjkIdeograph(char16_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// ASCII marks that the system family kerns against one another.
bool isKernedMark(char16_t c) {
    return c == u'*' || c == u'\'' || c == u'"' || c == u';' || c == u',' || c == u'.' || c == u':';
}

bool isChinese(char16_t c) {
    static constexpr std::u16string_view kPunctuation =
        u"，。、；：？！“”‘’（）《》〈〉【】「」『』〔〕…·～％＋－／＠＃￥＆＊＝｜";
    return isCjkIdeograph(c) || kPunctuation.find(c) != std::u16string_view::npos;
}

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kZeroWidthSpace = 0x200B;

// The text as the layout breaks it: a line feed, a carriage return or the pair of them ends a line
// (the layout breaks only at the line separator). The length stays, so runs keep their ranges.
QString withLineBreaks(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            text[i] = QChar(kZeroWidthSpace);
        else if (c == u'\n' || c == u'\r')
            text[i] = QChar(kLineSeparator);
    }
    return text;
}

bool isPlainCharacter(char16_t c) {
    if (c == kLineSeparator || c == kZeroWidthSpace || c == u'\n' || c == u'\r')
        return true;
    if (c >= u'a' && c <= u'z')
        return false;
    if (c >= u'A' && c <= u'Z')
        return false;
    if (c >= 0x20 && c < 0x7F)
        return true;
    return isChinese(c);
}

} // namespace

bool laysOutWithoutShaping(const QString& text, const Font& font) {
    if (!font.isSystemFamily()) {
        // A named family shows Chinese it has no glyphs for in the system family.
        QFont named = font.toQFont();
        named.setFamilies({named.families().constFirst()});
        const QRawFont face = QRawFont::fromFont(named);
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [&](QChar c) {
            return isChinese(c.unicode()) && !face.supportsCharacter(c);
        });
    }
    char16_t previous = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isPlainCharacter(c) || (isKernedMark(c) && isKernedMark(previous)))
            return false;
        previous = c;
    }
    return true;
}

TextBlock::TextBlock(const AttributedString& text, const Font& font, double maxWidth, int maxLines,
                     LineBreakMode mode)
    : layout_(std::make_unique<QTextLayout>(
          withLineBreaks(text.string()),
          laysOutWithoutShaping(text.string(), font) ? font.toUnshapedQFont() : font.toQFont())),
      font_(font), mode_(mode), width_(maxWidth > 0 ? maxWidth : kUnlimited) {
    QTextOption option;
    const bool wraps =
        mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap || maxLines != 1;
    option.setWrapMode(!wraps ? QTextOption::NoWrap
                       : mode == LineBreakMode::CharWrap
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    layout_->setFormats(formatsOf(text));
    layout_->setCacheEnabled(true);
    if (text.string().isEmpty())
        return;

    layout_->beginLayout();
    double y = 0;
    double widest = 0;
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lines_;
        if (maxLines > 0 && lines_ == maxLines) {
            // Cut short: text left over, or a line that does not wrap running past the width.
            truncated_ = line.textStart() + line.textLength() < text.length() ||
                         line.naturalTextWidth() > width_ + 0.01;
            break;
        }
    }
    layout_->endLayout();
    if (truncated_ &&
        (mode == LineBreakMode::TruncatingTail || mode == LineBreakMode::TruncatingHead ||
         mode == LineBreakMode::TruncatingMiddle)) {
        const QTextLine last = layout_->lineAt(lines_ - 1);
        const QString shown = layout_->text();
        QString rest = shown.mid(last.textStart());
        const Qt::TextElideMode elide = mode == LineBreakMode::TruncatingHead     ? Qt::ElideLeft
                                        : mode == LineBreakMode::TruncatingMiddle ? Qt::ElideMiddle
                                                                                  : Qt::ElideRight;
        const QFontMetricsF metrics(font.toQFont());
        const double room = std::min(width_, 1e6);
        const qsizetype lineEnd = rest.indexOf(QChar(kLineSeparator));
        if (lineEnd >= 0) {
            // Lines left after a line break: this line ends in an ellipsis.
            rest.truncate(lineEnd);
            rest.remove(QChar(kZeroWidthSpace));
            const QString ellipsis(QChar(0x2026));
            while (!rest.isEmpty() && metrics.horizontalAdvance(rest + ellipsis) > room)
                rest.chop(1);
            elidedLast_ = rest + ellipsis;
        } else {
            elidedLast_ = metrics.elidedText(rest, elide, room);
        }
        widest = std::max(widest, std::min(width_, metrics.horizontalAdvance(elidedLast_)));
    }
    size_ = {std::min(widest, width_), y};
}

TextBlock::~TextBlock() = default;

void TextBlock::draw(QPainter& painter, const Rect& rect, TextAlignment alignment,
                     const Color& color) const {
    if (lines_ == 0)
        return;
    // Centred, also when taller than the rectangle: it then runs past both edges.
    const double top = rect.y() + (rect.height() - size_.height) / 2;
    auto xFor = [&](double lineWidth) {
        switch (alignment) {
        case TextAlignment::Center:
            return rect.x() + (rect.width() - lineWidth) / 2;
        case TextAlignment::Right:
            return rect.x() + rect.width() - lineWidth;
        case TextAlignment::Left:
            break;
        }
        return rect.x();
    };
    painter.save();
    painter.setPen(color.toQColor());
    painter.setFont(font_.toQFont());
    for (int i = 0; i < lines_; ++i) {
        const QTextLine line = layout_->lineAt(i);
        if (i == lines_ - 1 && !elidedLast_.isNull()) {
            const QFontMetricsF metrics(font_.toQFont());
            const double w = metrics.horizontalAdvance(elidedLast_);
            painter.drawText(QPointF(xFor(w), top + line.y() + line.ascent()), elidedLast_);
            continue;
        }
        line.draw(&painter, QPointF(xFor(line.naturalTextWidth()), top));
    }
    painter.restore();
}

Rect boundingRectWithSize(const QString& text, const Size& maxSize, const Font& font) {
    const TextBlock block(AttributedString(text), font, maxSize.width, 0, LineBreakMode::WordWrap);
    Size size = block.size();
    if (maxSize.height > 0)
        size.height = std::min(size.height, maxSize.height);
    return {0, 0, size.width, size.height};
}

Size sizeWithFont(const QString& text, const Font& font) {
    const TextBlock block(AttributedString(text), font, 0, 1, LineBreakMode::Clip);
    return block.size();
}

} // namespace ui
