#pragma once

#include "home/ExchangeADModel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class MarqueeListCell;
namespace ui {
class ScrollView;
}

// A vertical text ticker: three lines at a time, moving up one line every second, endlessly,
// through its items. With the loop on the rows repeat the items a hundred times and start in the
// middle, so the ticker can step for a long time; before the rows run out it jumps back by half
// of them (a whole number of item rounds, so the same lines stay in view). The stepping timer
// belongs to the ticker: it stops when the ticker leaves its superview or is destroyed.
class MarqueeListView : public ui::View {
    Q_OBJECT

public:
    explicit MarqueeListView(const ui::Rect& frame = {});
    ~MarqueeListView() override;
    // A new ticker with the frame; the images are not used (callers pass none).
    static MarqueeListView* cycleScrollViewWithFrame(const ui::Rect& frame,
                                                     const QStringList& imagesGroup = {});

    const std::vector<ExchangeADModel>& titlesGroup() const { return titlesGroup_; }
    // Stores the items and offers their rows; restarts the stepping unless there is exactly one
    // item (one line stands still and takes no scrolling).
    void setTitlesGroup(std::vector<ExchangeADModel> titlesGroup);
    bool infiniteLoop() const { return infiniteLoop_; }
    void setInfiniteLoop(bool infiniteLoop) { infiniteLoop_ = infiniteLoop; }
    bool autoScroll() const { return autoScroll_; }
    // Stops the stepping and starts it afresh when on.
    void setAutoScroll(bool autoScroll);
    double autoScrollTimeInterval() const { return autoScrollTimeInterval_; }
    void setAutoScrollTimeInterval(double seconds) { autoScrollTimeInterval_ = seconds; }
    double titleLabelHeight() const { return titleLabelHeight_; }
    void setTitleLabelHeight(double height) { titleLabelHeight_ = height; }
    int pageControlStyle() const { return pageControlStyle_; }
    void setPageControlStyle(int style) { pageControlStyle_ = style; }

    int totalItemsCount() const { return totalItemsCount_; }
    ui::ScrollView* mainView() const { return mainView_; }
    // The height of one row (a third of the ticker once laid out).
    double itemHeight() const { return itemSize_.height; }
    // The row at the top of the ticker.
    int currentRow() const;
    // The cell showing the row, while the row is in view.
    MarqueeListCell* cellForRow(int row) const;
    bool isStepping() const;
    // Seconds between two steps of the running timer (0 when none runs).
    double steppingInterval() const;

    // One step: the next row moves to the top (the timer's action).
    void automaticScroll();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void initialization();
    void setupMainView();
    void setupTimer();
    void stopTimer();
    void reloadRows();
    void tileRows();
    void scrollToRowAtTop(int row, bool animated);

    std::vector<ExchangeADModel> titlesGroup_;
    bool infiniteLoop_ = true;
    bool autoScroll_ = true;
    double autoScrollTimeInterval_ = 1.0;
    double titleLabelHeight_ = 30;
    int pageControlStyle_ = 1;
    int totalItemsCount_ = 0;
    ui::Size itemSize_;
    QPointer<ui::ScrollView> mainView_;
    QPointer<QTimer> timer_;
    std::map<int, QPointer<MarqueeListCell>> visible_;
    std::vector<QPointer<MarqueeListCell>> pool_;
};
