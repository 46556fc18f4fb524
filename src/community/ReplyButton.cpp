/*
 * A reply button with a fixed title, icon, grey 11-point title and its own placement of icon and
 * title.
 */
#include "community/ReplyButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

ReplyButton::ReplyButton(const ui::Rect& frame) : ui::Button(frame) {
    setTitle(QStringLiteral("回复"));
    setImage(ui::Image::imageNamed(QStringLiteral("DiscussionGP_ReplyBtnIcon")));
    setTitleColor(ui::Color::colorWithWhite(0.33));
    titleLabel()->setFont(ui::Font::systemFontOfSize(11));
}

ui::Rect ReplyButton::imageRectForContentRect(const ui::Rect&) const {
    // The icon is always 12 by 12 at (0, 5), whatever content rectangle is given.
    return {0, 5, 12, 12};
}

ui::Rect ReplyButton::titleRectForContentRect(const ui::Rect&) const {
    const ui::Size size = bounds().size;
    // Example: a 50-wide button puts its title at x 0.3*50+3 = 18 with a width of 30.
    return {0.3 * size.width + 3, 1, 0.6 * size.width, size.height};
}
