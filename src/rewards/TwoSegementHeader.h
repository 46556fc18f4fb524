#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class Label;
class SegmentedControl;
} // namespace ui

class TwoSegementHeaderDelegate {
public:
    virtual ~TwoSegementHeaderDelegate() = default;
    // A segment was chosen (by the member or through setShowIndex).
    virtual void hasSelectedSegIndex(int /*index*/) {}
};

// The prize tab's white header with the segments "奖品兑换" and "兑换记录" and a hair line
// along its bottom.
class TwoSegementHeader : public ui::View {
    Q_OBJECT

public:
    static constexpr int PrizeSegment = 0;
    static constexpr int RecordSegment = 1;

    explicit TwoSegementHeader(const ui::Rect& frame);

    TwoSegementHeaderDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TwoSegementHeaderDelegate* delegate) { delegate_ = delegate; }

    int showIndex() const { return showIndex_; }
    // Selects the segment and reports it as a tap would.
    void setShowIndex(int index);

    ui::SegmentedControl* segementControl() const { return segementControl_; }
    ui::Label* sepLineLabel() const { return sepLineLabel_; }

private:
    void segClick();
    void segIndxChange(int index);

    ui::WeakDelegate<TwoSegementHeaderDelegate> delegate_;
    ui::SegmentedControl* segementControl_ = nullptr;
    ui::Label* sepLineLabel_ = nullptr;
    int showIndex_ = PrizeSegment;
};
