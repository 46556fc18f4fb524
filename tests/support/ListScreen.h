#pragma once

#include "support/ScreenDriver.h"

#include <memory>
#include <source_location>

namespace ui {
class NavigationController;
class ScrollView;
class TabBarController;
class TableView;
class ViewController;
} // namespace ui

namespace support {

// A finger on a list screen's table with a pull-to-refresh header and a load-more footer.

// Pulls the list down from its top far enough to start the header's refresh.
void pullDown(ui::ScrollView* table);
// Scrolls to the load-more strip, tapping it when it does not start by itself; false when the
// list has none.
bool pullUp(const ScreenDriver& driver, ui::ScrollView* table);
// Starts the footer's load-more and waits until its outcome has ended the refreshing (or removed
// the footer); false when the list offers no pull-up.
bool loadMore(const ScreenDriver& driver, ui::ScrollView* table);
// Whether the table has its load-more footer (a pull-up would ask for the next page).
bool hasLoadMore(const ui::ScrollView* table);
// Whether the header or the footer is refreshing (or about to).
bool refreshing(const ui::ScrollView* table);
// Runs the event loop until the table's first section has `count` rows and no refresh runs.
bool waitForRows(const ScreenDriver& driver, ui::TableView* table, int count, int timeoutMs = 5000,
                 std::source_location where = std::source_location::current());

// A tab root as the tab shell shows it: the first screen of an opaque navigation stack that is
// the only tab of a tab bar controller made the window's root.
struct TabStackHost {
    void show(ScreenDriver& driver, std::shared_ptr<ui::ViewController> root);
    // Drops the screens (the window's root first), so no reply reaches them afterwards.
    void close(ScreenDriver& driver);

    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::TabBarController> tabs;
};

} // namespace support
