#include "common/widgets/XJBarButtonItem.h"

#include "platform/ui/Font.h"

XJBarButtonItem::XJBarButtonItem(const QString& title, Style style, std::function<void()> action)
    : ui::BarButtonItem(title, style, std::move(action)) {
    setTitle(title);
}

void XJBarButtonItem::setTitle(const QString& title) {
    ui::BarButtonItem::setTitle(title);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFontOfSize(13);
    attributes.foregroundColor = ui::Color::whiteColor();
    setTitleTextAttributes(attributes);
}
