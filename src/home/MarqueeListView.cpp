/*
 * Keeps the ticker's rows in a paging scroll view and shows them through pooled cells.
 * setTitlesGroup sets the row count and reloads, layoutSubviews makes each row a third of the
 * height, and every scroll calls tileRows to hand cells in and out by row. A QTimer calls
 * automaticScroll to move one row per tick; drags, setAutoScroll, leaving the superview and
 * destruction stop or restart it.
 */
#include "home/MarqueeListView.h"

#include "home/MarqueeListCell.h"
#include "platform/ui/ScrollView.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kLoopRounds = 100;
constexpr int kRowsShown = 3;
constexpr double kLineFontSize = 11;
} // namespace

MarqueeListView::MarqueeListView(const ui::Rect& frame) : ui::View(frame) {
    initialization();
    setupMainView();
}

MarqueeListView::~MarqueeListView() {
    stopTimer();
}

MarqueeListView* MarqueeListView::cycleScrollViewWithFrame(const ui::Rect& frame,
                                                           const QStringList&) {
    return new MarqueeListView(frame);
}

void MarqueeListView::initialization() {
    setBackgroundColor(ui::Color::whiteColor());
    // Until the first layout a row is as tall as the whole frame; layoutSubviews replaces this
    // with a third of the bounds.
    itemSize_ = frame().size;
}

void MarqueeListView::setupMainView() {
    auto* rows = new ui::ScrollView(bounds());
    rows->setBackgroundColor(ui::Color::clearColor());
    rows->setPagingEnabled(true);
    rows->setShowsHorizontalScrollIndicator(false);
    rows->setShowsVerticalScrollIndicator(false);
    addSubview(rows);
    mainView_ = rows;
    connect(rows, &ui::ScrollView::didScroll, this, [this] { tileRows(); });
    // A member's drag pauses the stepping until the finger lifts.
    connect(rows, &ui::ScrollView::willBeginDragging, this, [this] {
        if (autoScroll_)
            stopTimer();
    });
    connect(rows, &ui::ScrollView::didEndDragging, this, [this] {
        if (autoScroll_)
            setupTimer();
    });
}

void MarqueeListView::setTitlesGroup(std::vector<ExchangeADModel> titlesGroup) {
    titlesGroup_ = std::move(titlesGroup);
    const int count = int(titlesGroup_.size());
    // With the loop, four items give 400 rows; an empty list gives 0 rows, so automaticScroll then
    // does nothing.
    totalItemsCount_ = infiniteLoop_ ? count * kLoopRounds : count;
    mainView_->setScrollEnabled(count != 1);
    if (count != 1)
        setAutoScroll(autoScroll_);
    reloadRows();
}

void MarqueeListView::setAutoScroll(bool autoScroll) {
    autoScroll_ = autoScroll;
    stopTimer();
    if (autoScroll_)
        setupTimer();
}

void MarqueeListView::setupTimer() {
    stopTimer();
    auto* timer = new QTimer(this);
    // Seconds become whole milliseconds: 1.0 gives 1000, 0.25 gives 250.
    timer->setInterval(int(std::lround(autoScrollTimeInterval_ * 1000)));
    connect(timer, &QTimer::timeout, this, &MarqueeListView::automaticScroll);
    timer->start();
    timer_ = timer;
}

void MarqueeListView::stopTimer() {
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
    }
    timer_ = nullptr;
}

bool MarqueeListView::isStepping() const {
    return timer_ && timer_->isActive();
}

double MarqueeListView::steppingInterval() const {
    return isStepping() ? timer_->interval() / 1000.0 : 0;
}

int MarqueeListView::currentRow() const {
    if (itemSize_.height <= 0)
        return 0;
    return int(mainView_->contentOffset().y / itemSize_.height);
}

MarqueeListCell* MarqueeListView::cellForRow(int row) const {
    const auto it = visible_.find(row);
    return it == visible_.end() ? nullptr : it->second.data();
}

void MarqueeListView::scrollToRowAtTop(int row, bool animated) {
    // Like a collection view, never past the end of the rows.
    const double maxY = std::max(0.0, mainView_->contentSize().height - bounds().height());
    // Example: 10 rows of 20 in a 60-high ticker give maxY 140, so row 9 is clamped to 140 and row
    // 7 ends at the top.
    mainView_->setContentOffset({0, std::clamp(row * itemSize_.height, 0.0, maxY)}, animated);
}

void MarqueeListView::automaticScroll() {
    if (totalItemsCount_ == 0)
        return;
    int target = currentRow() + 1;
    // A row past the last full view of rows cannot reach the top: go back by half of the rows
    // (whole item rounds) with the loop, or to the first row without it.
    if (target > totalItemsCount_ - kRowsShown) {
        // Example with 4 items and the loop: there are 400 rows, so a target above 397 is too far.
        // Target 398 becomes 398 − 200 = 198, which shows item 2 just as row 398 would. Without
        // the loop the target becomes row 0.
        target = infiniteLoop_ ? target - totalItemsCount_ / 2 : 0;
        // The unanimated jump lands one row short, so the animated scroll that follows still shows
        // a one-row step.
        scrollToRowAtTop(target - 1 < 0 ? 0 : target - 1, false);
    }
    scrollToRowAtTop(target, true);
}

void MarqueeListView::layoutSubviews() {
    const ui::Rect b = bounds();
    itemSize_ = {b.width(), b.height() / kRowsShown};
    mainView_->setFrame(b);
    mainView_->setContentSize({b.width(), totalItemsCount_ * itemSize_.height});
    // While the horizontal offset is 0 and there are rows, each layout brings the middle row
    // (loop) or row 0 into view without animation.
    if (mainView_->contentOffset().x == 0 && totalItemsCount_ != 0) {
        const int row = infiniteLoop_ ? totalItemsCount_ / 2 : 0;
        mainView_->scrollRectToVisible({0, row * itemSize_.height, b.width(), itemSize_.height},
                                       false);
    }
    tileRows();
}

void MarqueeListView::didMoveToSuperview() {
    // Re-adding the ticker does not restart the timer.
    if (!superview())
        stopTimer();
}

void MarqueeListView::reloadRows() {
    // Every shown cell goes back to the pool hidden, so tileRows fills each row in view again with
    // the new titles.
    for (auto& [row, cell] : visible_)
        if (cell) {
            cell->setHidden(true);
            pool_.push_back(cell);
        }
    visible_.clear();
    mainView_->setContentSize({bounds().width(), totalItemsCount_ * itemSize_.height});
    tileRows();
}

void MarqueeListView::tileRows() {
    if (itemSize_.height <= 0)
        return;
    const double top = mainView_->contentOffset().y;
    // Both ends are rounded outward: with 20-high rows, a 60-high view and offset 30, rows 1 to 5
    // are tiled.
    const int first = std::max(0, int(std::floor(top / itemSize_.height)));
    const int last = std::min(totalItemsCount_ - 1,
                              int(std::ceil((top + bounds().height()) / itemSize_.height)));
    // Rows that left the view go back to the pool.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last || !it->second) {
            if (it->second) {
                it->second->setHidden(true);
                pool_.push_back(it->second);
            }
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    const int count = int(titlesGroup_.size());
    for (int row = first; row <= last; ++row) {
        if (visible_.count(row))
            continue;
        MarqueeListCell* cell = nullptr;
        while (!cell && !pool_.empty()) {
            cell = pool_.back();
            pool_.pop_back();
        }
        if (!cell) {
            cell = new MarqueeListCell;
            mainView_->addSubview(cell);
        }
        // The look is set once per cell, so a later change of the ticker's titleLabelHeight
        // reaches only cells made after it.
        if (!cell->hasConfigured()) {
            cell->setTitleLabelBackgroundColor(ui::Color::whiteColor());
            cell->setTitleLabelHeight(titleLabelHeight_);
            cell->setTitleLabelTextFont(ui::Font::systemFontOfSize(kLineFontSize));
            cell->setHasConfigured(true);
        }
        if (count > 0)
            cell->setTitle(titlesGroup_[std::size_t(row % count)].advertisingStr);
        cell->setFrame({0, row * itemSize_.height, itemSize_.width, itemSize_.height});
        cell->setHidden(false);
        visible_[row] = cell;
    }
}
