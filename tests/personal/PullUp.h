#pragma once

#include "platform/kit/RefreshFooter.h"
#include "platform/ui/ScrollView.h"
#include "support/ScreenDriver.h"

// A member's pull-up on a paged list, waited for until its outcome has ended the footer's
// refreshing (or removed the footer). False when the list offers no pull-up.
inline bool pullUp(const support::ScreenDriver& driver, ui::ScrollView* list) {
    auto* footer = kit::RefreshFooter::footerOf(list);
    if (!footer)
        return false;
    footer->beginRefreshing();
    return driver.waitUntil([&] {
        auto* shown = kit::RefreshFooter::footerOf(list);
        return !shown || !shown->isRefreshing();
    });
}
