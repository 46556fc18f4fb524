#pragma once

#include "platform/ui/TextView.h"

#include <QPointer>

namespace ui {
class Label;
}

// The composer's text view with a placeholder: a light grey label at (5, 5) in the view's font,
// sized to the placeholder within the screen's width, shown while the text is empty.
class IWComposeVivew : public ui::TextView {
    Q_OBJECT

public:
    explicit IWComposeVivew(const ui::Rect& frame = {});

    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    // Also the placeholder's font.
    void setFont(const ui::Font& font);
    ui::Label* label() const { return label_; }

private:
    void placeLabel();

    QString placeholder_;
    QPointer<ui::Label> label_;
};
