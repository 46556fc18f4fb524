/*
 * Factories that each allocate one new view with the given frame and configure it. A setter is
 * called only for the parts the caller supplies, so omitted parts keep the view's defaults.
 */
#include "common/widgets/YXControl.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ui::View* YXControl::createViewWithFrame(const ui::Rect& frame, std::optional<ui::Color> color) {
    auto* view = new ui::View(frame);
    if (color)
        view->setBackgroundColor(*color);
    return view;
}

ui::Label* YXControl::createLabelWithFrame(const ui::Rect& frame, double fontSize,
                                           const QString& text) {
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setNumberOfLines(0);
    // An empty text leaves the label's default text rather than setting an empty string.
    if (!text.isEmpty())
        label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

ui::Button* YXControl::createButtonWithFrame(const ui::Rect& frame, const QString& title,
                                             const QString& imageName, const QString& bgImageName,
                                             std::function<void()> action) {
    auto* button = new ui::Button(frame, ui::ButtonType::Custom);
    // The title colour is set even when no title is given, so a title set later shows black in the
    // normal state.
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    if (!title.isEmpty())
        button->setTitle(title, ui::ControlState::Normal);
    if (!imageName.isEmpty())
        button->setImage(ui::Image::imageNamed(imageName), ui::ControlState::Normal);
    if (!bgImageName.isEmpty())
        button->setBackgroundImage(ui::Image::imageNamed(bgImageName), ui::ControlState::Normal);
    // An empty std::function is not registered, so a button made without an action has no touch-up
    // target.
    if (action)
        button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    return button;
}

ui::ImageView* YXControl::createImageViewFrame(const ui::Rect& frame, const QString& imageName) {
    auto* imageView = new ui::ImageView(frame);
    if (!imageName.isEmpty())
        imageView->setImage(ui::Image::imageNamed(imageName));
    // Touches are enabled even when no image is given, so the view takes touches as soon as it is
    // made.
    imageView->setUserInteractionEnabled(true);
    return imageView;
}
