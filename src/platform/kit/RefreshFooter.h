#pragma once

#include "platform/kit/RefreshComponent.h"

namespace kit {

// Load-more: a strip below the content of a scroll view (or table). The bottom inset grows by
// its height while it is attached, so scrolling to the end shows it; a drag that leaves it
// fully shown, a scroll that reaches it on content taller than the view, or a tap on it begins
// a refresh. Lists remove it when the server has no more pages and add it again later.
class RefreshFooter : public RefreshComponent {
    Q_OBJECT

public:
    static constexpr double Height = 44;

    // Puts a new footer on the scroll view (replacing one it has) calling `action`.
    static RefreshFooter* addToScrollView(ui::ScrollView* scrollView, std::function<void()> action);
    static RefreshFooter* footerOf(const ui::ScrollView* scrollView);
    // Takes the footer off the scroll view (it is released) and gives back its inset.
    static void removeFromScrollView(ui::ScrollView* scrollView);

protected:
    void placeInScrollView() override;
    void scrollViewDidScroll() override;
    void scrollViewDidEndDragging() override;

private:
    explicit RefreshFooter(std::function<void()> action);
    bool isFullyShown() const;
};

} // namespace kit
