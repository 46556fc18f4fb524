/*
 * Builds one white input row: a hair line at the top, a borderless text field in the middle and a
 * hair line at the bottom. All three are as wide as the main screen rather than the row's frame.
 * The row height is taken from the frame at construction and sizes the field and the left views.
 * setPlaceHolder and setLeftTitle store their text and push it into the field.
 */
#include "common/widgets/CommenInputView.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {
constexpr double kLine = 0.5;
constexpr double kBlankMargin = 15;
constexpr double kTitleMargin = 70;
} // namespace

CommenInputView::CommenInputView(const ui::Rect& frame)
    : ui::View(frame), rowHeight_(frame.height()) {
    setBackgroundColor(ui::Color::whiteColor());
    const double width = ui::Screen::mainScreen().bounds().width();
    const double height = rowHeight_;

    auto* top = new ui::Label(ui::Rect{0, 0, width, kLine});
    top->setBackgroundColor(AppColors::hairLine);
    addSubview(top);
    topLine_ = top;

    // Worked example: a 44-high row gives a field from y 0.5 with height 43, and a bottom line at
    // y 43.5.
    auto* field = new ui::TextField(ui::Rect{0, kLine, width, height - 2 * kLine});
    field->setBorderStyle(ui::TextBorderStyle::None);
    // Mode first: the field lays out a side view that its mode hides with no size.
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    // A blank 15-wide left view insets the typed text from the edge.
    field->setLeftView(new ui::View(ui::Rect{0, 0, kBlankMargin, height}));
    addSubview(field);
    textField_ = field;

    bottomLine_ = new ui::View(ui::Rect{0, height - kLine, width, kLine});
    bottomLine_->setBackgroundColor(AppColors::hairLine);
    addSubview(bottomLine_);
}

void CommenInputView::setPlaceHolder(const QString& placeHolder) {
    placeHolder_ = placeHolder;
    textField_->setPlaceholder(placeHolder);
}

void CommenInputView::setLeftTitle(const QString& leftTitle) {
    leftTitle_ = leftTitle;
    // Replaces the blank margin with a 70-wide holder whose 50-wide label starts 15 in. Each call
    // builds a new holder, so calling again swaps the title view.
    auto* holder = new ui::View(ui::Rect{0, 0, kTitleMargin, rowHeight_});
    auto* label = new ui::Label(ui::Rect{15, 0, 50, rowHeight_});
    label->setText(leftTitle);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::lightGrayColor());
    label->setTextAlignment(ui::TextAlignment::Left);
    holder->addSubview(label);
    // The mode is set before the view again, in the same order as in the constructor.
    textField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    textField_->setLeftView(holder);
}
