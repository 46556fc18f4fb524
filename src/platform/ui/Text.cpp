#include "platform/ui/Text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [&](QChar c) {
            return isChinese(c.unicode()) && !font.namedFamilyHasCharacter(c.unicode());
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

namespace {

// The advances of characters in one regular system font, for texts that show each character's
// own glyph at its own advance (see laysOutWithoutShaping). The layout fills a line with the
// pieces between break opportunities while their advances stay within the width (when no glyph
// reaches past its advance); a line is as wide as that sum and as high as any other line in the
// font. Such a text is measured here without a layout.
class PlainMetrics {
public:
    explicit PlainMetrics(const Font& font)
        : font_(font), metrics_(font.toUnshapedQFont()),
          face_(QRawFont::fromFont(font.toUnshapedQFont())) {
        const TextBlock line(AttributedString(QStringLiteral("一")), font, 0, 1,
                             LineBreakMode::Clip);
        lineHeight_ = line.size().height;
    }

    const Font& font() const { return font_; }

    // The size of `text` broken at `maxWidth` (<= 0: one unbroken line), or nothing when the
    // text may lay out otherwise: a character the font's own face lacks (another face would
    // draw it, with its own line height), a line break, a space where a line may end (the
    // layout leaves it out of the line's width), or a piece wider than a whole line (broken
    // anywhere).
    std::optional<Size> size(const QString& text, double maxWidth) {
        if (text.isEmpty())
            return std::nullopt;
        // Spaces only inside one unbroken line.
        if (text.contains(u' ') && (maxWidth > 0 || text.front() == u' ' || text.back() == u' '))
            return std::nullopt;
        advances_.clear();
        for (const QChar ch : text) {
            const Glyph* glyph = glyphOf(ch.unicode());
            if (!glyph)
                return std::nullopt;
            // The advance is copied: a later character's insertion may move the table's entries.
            advances_.push_back(glyph->advance);
        }
        if (maxWidth <= 0)
            return Size{lineWidth(0, qsizetype(advances_.size())), lineHeight_};
        // The layout keeps widths in 64ths of a point.
        maxWidth = std::round(maxWidth * 64) / 64;

        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        qsizetype lineStart = 0;
        qsizetype lineEnd = 0; // the end of the pieces taken into the current line
        double widest = 0;
        int lines = 1;
        for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
            if (lineWidth(lineStart, at) <= maxWidth) {
                lineEnd = at;
                continue;
            }
            if (lineEnd == lineStart || lineWidth(lineEnd, at) > maxWidth)
                return std::nullopt;
            widest = std::max(widest, lineWidth(lineStart, lineEnd));
            lineStart = lineEnd;
            lineEnd = at;
            ++lines;
        }
        widest = std::max(widest, lineWidth(lineStart, lineEnd));
        return Size{std::min(widest, maxWidth), lines * lineHeight_};
    }

private:
    struct Glyph {
        double advance = 0;
        bool own = false;
    };

    const Glyph* glyphOf(char16_t c) {
        auto found = known_.constFind(c);
        if (found == known_.constEnd()) {
            Glyph glyph;
            const QChar ch(c);
            glyph.own = c >= 0x20 && c != 0x7F && c != kLineSeparator && c != kZeroWidthSpace &&
                        face_.supportsCharacter(ch);
            // A glyph reaching past its advance makes the layout keep room for it, by rules of
            // its own: texts with such glyphs are laid out.
            if (glyph.own && metrics_.rightBearing(ch) >= 0)
                glyph.advance = metrics_.horizontalAdvance(ch);
            else
                glyph.own = false;
            found = known_.insert(c, glyph);
        }
        return found->own ? &*found : nullptr;
    }

    // The width of the characters [from, to) on one line.
    double lineWidth(qsizetype from, qsizetype to) const {
        if (from >= to)
            return 0;
        double sum = 0;
        for (qsizetype i = from; i < to; ++i)
            sum += advances_[std::size_t(i)];
        return sum;
    }

    Font font_;
    QFontMetricsF metrics_;
    QRawFont face_;
    double lineHeight_ = 0;
    QHash<char16_t, Glyph> known_;
    std::vector<double> advances_; // the text being measured, one per character
};

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Main thread only. Kept to the end of the process: a font's face must not be let go after the
// application has closed its font database.
PlainMetrics& plainMetrics(const Font& font) {
    static auto* fonts = new std::vector<std::unique_ptr<PlainMetrics>>;
    for (const auto& metrics : *fonts)
        if (metrics->font() == font)
            return *metrics;
    return *fonts->emplace_back(std::make_unique<PlainMetrics>(font));
}

// The size of a text without a layout, when it needs none (see PlainMetrics).
std::optional<Size> plainSize(const QString& text, const Font& font, double maxWidth) {
    if (!onMainThread() || !font.isSystemFamily() || font.isBold() ||
        !laysOutWithoutShaping(text, font))
        return std::nullopt;
    return plainMetrics(font).size(text, maxWidth);
}

// Sizes of texts already laid out, by text, font and width (0: no limit, -1: one unbroken line,
// not cut at a line break). Frames of long lists measure the same names, times and labels over
// and over.
class MeasuredSizes {
public:
    template <typename Measure>
    Size sizeOf(const QString& text, const Font& font, double width, Measure&& measure) {
        if (!onMainThread())
            return measure();
        const Key key{text, font, width};
        if (const auto found = sizes_.constFind(key); found != sizes_.constEnd())
            return *found;
        if (sizes_.size() >= kCapacity)
            sizes_.clear();
        const Size size = measure();
        sizes_.insert(key, size);
        return size;
    }

private:
    static constexpr qsizetype kCapacity = 4096;
    struct Key {
        QString text;
        Font font;
        double width;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.font.familyName(), key.font.pointSize(),
                              key.font.isBold(), key.width);
        }
    };
    QHash<Key, Size> sizes_;
};

MeasuredSizes& measuredSizes() {
    static MeasuredSizes sizes;
    return sizes;
}

} // namespace

Rect boundingRectWithSize(const QString& text, const Size& maxSize, const Font& font) {
    const double width = std::max(maxSize.width, 0.0);
    Size size;
    if (const std::optional<Size> plain = plainSize(text, font, width))
        size = *plain;
    else
        size = measuredSizes().sizeOf(text, font, width, [&] {
            return TextBlock(AttributedString(text), font, width, 0, LineBreakMode::WordWrap)
                .size();
        });
    if (maxSize.height > 0)
        size.height = std::min(size.height, maxSize.height);
    return {0, 0, size.width, size.height};
}

Size sizeWithFont(const QString& text, const Font& font) {
    if (const std::optional<Size> plain = plainSize(text, font, 0))
        return *plain;
    // A negative width keys unbroken lines apart from wrapped ones.
    return measuredSizes().sizeOf(text, font, -1, [&] {
        return TextBlock(AttributedString(text), font, 0, 1, LineBreakMode::Clip).size();
    });
}

} // namespace ui
