#pragma once

// View first: BarButtonItem.h needs the complete View for its inline customView().
#include "platform/ui/View.h"

#include "platform/ui/BarButtonItem.h"

// A navigation-bar item whose title is always white 13-point system text, also after the
// title changes.
class XJBarButtonItem : public ui::BarButtonItem {
    Q_OBJECT

public:
    XJBarButtonItem(const QString& title, Style style, std::function<void()> action);
    void setTitle(const QString& title) override;
};
