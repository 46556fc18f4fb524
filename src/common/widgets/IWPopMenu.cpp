/*
 * A menu that covers the key window. A clear cover button fills the menu, and inside the cover an
 * image view container receives the caller's content view. The content is held in pendingContent_
 * until showRect hands it to the container. A tap on the cover calls dismiss, which removes the
 * menu and emits dismissed.
 */
#include "common/widgets/IWPopMenu.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

IWPopMenu::IWPopMenu(ui::View* contentView)
    : contentView_(contentView), pendingContent_(contentView) {
    cover_ = new ui::Button({}, ui::ButtonType::Custom);
    cover_->setBackgroundColor(ui::Color::clearColor());
    cover_->addTarget([this] { coverBtnOnClick(); }, ui::ControlEvent::TouchUpInside);
    addSubview(cover_);
    container_ = new ui::ImageView;
    // Enabled so the content placed inside the container can take touches.
    container_->setUserInteractionEnabled(true);
    cover_->addSubview(container_);
}

IWPopMenu::~IWPopMenu() = default;

void IWPopMenu::showRect(const ui::Rect& rect) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window)
        return;
    setFrame(window->bounds());
    window->addSubview(this);
    container_->setFrame(rect);
    // release hands ownership to the container, so a later showRect finds nothing pending and
    // keeps the content already placed.
    if (pendingContent_)
        container_->addSubview(pendingContent_.release());
    layoutIfNeeded();
}

void IWPopMenu::dismiss() {
    // Returning here keeps a second dismiss from emitting dismissed again.
    if (!superview())
        return;
    removeFromSuperview();
    emit dismissed();
}

void IWPopMenu::coverBtnOnClick() {
    dismiss();
}

void IWPopMenu::layoutSubviews() {
    cover_->setFrame(bounds());
}
