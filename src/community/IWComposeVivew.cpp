/*
 * Lays a placeholder label over the text view's text. The label takes the view's font and the
 * placeholder string, and placeLabel sizes it to the string's wrapped bounds. The textChanged
 * connection hides the label once there is text and shows it again when the text is emptied.
 */
#include "community/IWComposeVivew.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

IWComposeVivew::IWComposeVivew(const ui::Rect& frame) : ui::TextView(frame) {
    auto* label = new ui::Label;
    label->setNumberOfLines(0);
    label->setTextColor(ui::Color::lightGrayColor());
    label->setFont(font());
    addSubview(label);
    label_ = label;
    // Observed for the view's life only: the connection goes with the view.
    connect(this, &ui::TextView::textChanged, this,
            [this] { label_->setHidden(!text().isEmpty()); });
}

void IWComposeVivew::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    label_->setText(placeholder);
    placeLabel();
}

void IWComposeVivew::setFont(const ui::Font& font) {
    ui::TextView::setFont(font);
    label_->setFont(font);
    placeLabel();
}

void IWComposeVivew::placeLabel() {
    const double width = ui::Screen::mainScreen().bounds().width();
    // The width is the screen's, not the view's, so the placeholder wraps only at the screen edge;
    // the 1e6 height leaves it free to grow to as many lines as it needs.
    const ui::Rect text = ui::boundingRectWithSize(placeholder_, {width, 1e6}, label_->font());
    label_->setFrame({5, 5, text.width(), text.height()});
    // This check also runs from setPlaceholder and setFont, so a placeholder given while text is
    // already present starts hidden.
    label_->setHidden(!this->text().isEmpty());
}
