/*
 * Simulates finger gestures on list screens whose tables carry refresh header and footer
 * components, and hosts such screens the way the tab shell does. The gestures work on the scroll
 * view and read the components back through headerOf and footerOf. Waiting goes through the
 * ScreenDriver's event loop, and the same refreshing() check decides when a table counts as
 * settled.
 */
#include "support/ListScreen.h"

#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

#include <cstdio>

namespace support {

namespace {
// Far enough down to trigger the header's refresh when the drag ends.
constexpr double kPullDistance = 160;
} // namespace

void pullDown(ui::ScrollView* table) {
    // Starting from the minimum offset makes the whole distance count as overscroll above the top.
    table->setContentOffset(table->minimumContentOffset());
    table->beginDragging();
    table->dragBy(0, kPullDistance);
    table->endDragging();
}

bool pullUp(const ScreenDriver& driver, ui::ScrollView* table) {
    auto* footer = kit::RefreshFooter::footerOf(table);
    if (!footer)
        return false;
    // Scrolled to the end of a long list the strip starts loading; a short list shows it at rest.
    table->setContentOffset(table->maximumContentOffset());
    driver.settle();
    // Any state other than Idle means scrolling already started the load, so tapping would be
    // redundant.
    if (footer->state() != kit::RefreshComponent::State::Idle)
        return true;
    return driver.tap(footer);
}

bool loadMore(const ScreenDriver& driver, ui::ScrollView* table) {
    auto* footer = kit::RefreshFooter::footerOf(table);
    if (!footer)
        return false;
    footer->beginRefreshing();
    return driver.waitUntil([&] {
        // The footer is looked up again on each check, because the load's outcome may remove it.
        auto* shown = kit::RefreshFooter::footerOf(table);
        return !shown || !shown->isRefreshing();
    });
}

bool hasLoadMore(const ui::ScrollView* table) {
    return kit::RefreshFooter::footerOf(table) != nullptr;
}

bool refreshing(const ui::ScrollView* table) {
    const auto* header = kit::RefreshHeader::headerOf(table);
    const auto* footer = kit::RefreshFooter::footerOf(table);
    return (header && header->state() != kit::RefreshComponent::State::Idle) ||
           (footer && footer->state() != kit::RefreshComponent::State::Idle);
}

bool waitForRows(const ScreenDriver& driver, ui::TableView* table, int count, int timeoutMs,
                 std::source_location where) {
    // Rows alone are not enough: a count can briefly match while a refresh is still running and
    // about to change it.
    const bool shown = driver.waitUntil(
        [&] { return table->numberOfRowsInSection(0) == count && !refreshing(table); }, timeoutMs,
        where);
    if (!shown)
        std::fprintf(stderr, "  waited for %d rows; the table has %d%s\n", count,
                     int(table->numberOfRowsInSection(0)), refreshing(table) ? ", refreshing" : "");
    return shown;
}

void TabStackHost::show(ScreenDriver& driver, std::shared_ptr<ui::ViewController> root) {
    nav = std::make_shared<ui::NavigationController>(std::move(root));
    // Opaque, matching the tab shell, so content starts below the bar.
    nav->navigationBar()->setTranslucent(false);
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({nav});
    driver.setRoot(tabs);
    driver.settle();
}

void TabStackHost::close(ScreenDriver& driver) {
    // The root is cleared before the pointers are dropped, so the window releases the controllers
    // first.
    driver.setRoot(nullptr);
    nav.reset();
    tabs.reset();
    driver.settle();
}

} // namespace support
