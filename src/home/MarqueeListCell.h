#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class Label;
}

// One line of the text ticker: a strip of `titleLabelHeight` at the bottom of the row, no taller
// than the row, hidden until it has text.
class MarqueeListCell : public ui::View {
    Q_OBJECT

public:
    explicit MarqueeListCell(const ui::Rect& frame = {});

    QString title() const { return title_; }
    // The strip shows the text light grey up to its first opening curly quote and in the
    // application red from there on.
    void setTitle(const QString& title);
    double titleLabelHeight() const { return titleLabelHeight_; }
    void setTitleLabelHeight(double height);
    void setTitleLabelBackgroundColor(const ui::Color& color);
    void setTitleLabelTextFont(const ui::Font& font);
    bool hasConfigured() const { return hasConfigured_; }
    void setHasConfigured(bool configured) { hasConfigured_ = configured; }
    ui::Label* titleLabel() const { return titleLabel_; }

    // The two-coloured text of a line; nullopt for a null text.
    static std::optional<ui::AttributedString> attributedStringFromNString(const QString& text);

    void layoutSubviews() override;

private:
    QString title_;
    QPointer<ui::Label> titleLabel_;
    double titleLabelHeight_ = 30;
    bool hasConfigured_ = false;
};
