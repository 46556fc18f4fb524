/*
 * Gives bar button items a white 13-point title style that is reapplied on every title change, and
 * builds the disabled save item.
 */
#include "common/widgets/XJBarButtonItem.h"

#include "platform/ui/Font.h"

XJBarButtonItem::XJBarButtonItem(const QString& title, Style style, std::function<void()> action)
    : ui::BarButtonItem(title, style, std::move(action)) {
    // A virtual call from the base constructor would reach only the base setTitle, so the override
    // is called here to apply the white 13-point attributes.
    setTitle(title);
}

std::shared_ptr<XJBarButtonItem> XJBarButtonItem::saveItem(std::function<void()> action) {
    auto item =
        std::make_shared<XJBarButtonItem>(QStringLiteral("保存"), Style::Plain, std::move(action));
    item->setDisabledTitleColor(ui::Color::lightGrayColor());
    item->setEnabled(false);
    return item;
}

void XJBarButtonItem::setTitle(const QString& title) {
    // The base title is set first, then the attributes are replaced whole on every title change.
    ui::BarButtonItem::setTitle(title);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFontOfSize(13);
    attributes.foregroundColor = ui::Color::whiteColor();
    setTitleTextAttributes(attributes);
}
