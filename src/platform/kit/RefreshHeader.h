#pragma once

#include "platform/kit/RefreshComponent.h"

namespace kit {

// Pull-to-refresh: a strip above the content of a scroll view (or table). Pulling the content
// down past the strip and letting go begins a refresh; while it runs the strip stays shown
// (the top inset grows by its height) until endRefreshing.
class RefreshHeader : public RefreshComponent {
    Q_OBJECT

public:
    static constexpr double Height = 54;

    // Puts a new header on the scroll view (replacing one it has) calling `action`.
    static RefreshHeader* addToScrollView(ui::ScrollView* scrollView, std::function<void()> action);
    static RefreshHeader* headerOf(const ui::ScrollView* scrollView);
    // Takes the header off the scroll view (it is released); none: nothing.
    static void removeFromScrollView(ui::ScrollView* scrollView);

protected:
    void placeInScrollView() override;
    void scrollViewDidScroll() override;
    void scrollViewDidEndDragging() override;
    void revealWhileRefreshing() override;
    void refreshingDidEnd() override;

private:
    explicit RefreshHeader(std::function<void()> action);
    // How far the content is pulled down beyond its resting place.
    double pulledDistance() const;
};

} // namespace kit
