#include "home/MarqueeListCell.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kStripInset = 10;
const QString kOpeningQuote = QStringLiteral("\u201C");
} // namespace

MarqueeListCell::MarqueeListCell(const ui::Rect& frame) : ui::View(frame) {
    auto* strip = new ui::Label;
    strip->setTextAlignment(ui::TextAlignment::Center);
    strip->setHidden(true);
    addSubview(strip);
    titleLabel_ = strip;
}

std::optional<ui::AttributedString>
MarqueeListCell::attributedStringFromNString(const QString& text) {
    if (text.isNull())
        return std::nullopt;
    ui::AttributedString result(text);
    const qsizetype quote = text.indexOf(kOpeningQuote);
    if (quote >= 0) {
        result.addForegroundColor(ui::Color::lightGrayColor(), {0, int(quote)});
        result.addForegroundColor(AppColors::red, {int(quote), int(text.size() - quote)});
    }
    return result;
}

void MarqueeListCell::setTitle(const QString& title) {
    title_ = title;
    if (const auto text = attributedStringFromNString(title))
        titleLabel_->setAttributedText(*text);
    else
        titleLabel_->setText(QString());
    setNeedsLayout();
}

void MarqueeListCell::setTitleLabelHeight(double height) {
    titleLabelHeight_ = height;
    setNeedsLayout();
}

void MarqueeListCell::setTitleLabelBackgroundColor(const ui::Color& color) {
    titleLabel_->setBackgroundColor(color);
}

void MarqueeListCell::setTitleLabelTextFont(const ui::Font& font) {
    titleLabel_->setFont(font);
}

void MarqueeListCell::layoutSubviews() {
    // The strip sits at the foot of the row. A row lower than the strip holds only the strip's
    // lower part (a view cuts what it holds at its edges), so the strip takes the row's height
    // there and its line stays whole.
    const ui::Rect b = bounds();
    const double height = std::min(titleLabelHeight_, b.height());
    titleLabel_->setFrame(
        {kStripInset, b.height() - height, b.width() - 2 * kStripInset, height});
    titleLabel_->setHidden(titleLabel_->text().isEmpty());
}
