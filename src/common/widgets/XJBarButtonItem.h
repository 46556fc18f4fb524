#pragma once

// View first: BarButtonItem.h needs the complete View for its inline customView().
#include "platform/ui/View.h"

#include "platform/ui/BarButtonItem.h"

#include <memory>

// A navigation-bar item whose title is always white 13-point system text, also after the
// title changes.
class XJBarButtonItem : public ui::BarButtonItem {
    Q_OBJECT

public:
    XJBarButtonItem(const QString& title, Style style, std::function<void()> action);
    void setTitle(const QString& title) override;
    // "保存" of a page that saves a change: white, light grey while disabled, and disabled
    // until the page has something to save.
    static std::shared_ptr<XJBarButtonItem> saveItem(std::function<void()> action);
};
