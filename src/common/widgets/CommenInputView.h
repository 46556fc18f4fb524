#pragma once

#include "platform/ui/View.h"

namespace ui {
class TextField;
}

// The titled input row of the forms: hair lines above and below and a borderless text field
// between them, its text starting 15 points in (70 with a left title). The row is built once
// from the height of the frame it is made with; widths are the screen's. Changing the frame
// later moves neither the lines nor the field.
class CommenInputView : public ui::View {
    Q_OBJECT

public:
    explicit CommenInputView(const ui::Rect& frame);

    ui::TextField* textField() const { return textField_; }
    QString placeHolder() const { return placeHolder_; }
    void setPlaceHolder(const QString& placeHolder);
    QString leftTitle() const { return leftTitle_; }
    // Replaces the blank left margin by a 70-point view holding the title.
    void setLeftTitle(const QString& leftTitle);

    ui::View* topLine() const { return topLine_; }
    ui::View* bottomLine() const { return bottomLine_; }

private:
    ui::TextField* textField_ = nullptr; // a child: lives as long as the row
    ui::View* topLine_ = nullptr;
    ui::View* bottomLine_ = nullptr;
    QString placeHolder_;
    QString leftTitle_;
    double rowHeight_;
};
