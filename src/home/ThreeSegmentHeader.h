#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class Label;
class SegmentedControl;
} // namespace ui

class ScanButton;

class ThreeSegmentHeaderDelegate {
public:
    virtual ~ThreeSegmentHeaderDelegate() = default;
    // A segment was chosen (by the member or through setShowIndex).
    virtual void hasSelectedSegIndex(int /*index*/) {}
    // The PC tips' "扫一扫".
    virtual void onCLickedScanToLogin() {}
};

// The questionnaire tab's white header: the segments "手机问卷" / "网页问卷" / "历史问卷" and,
// under the PC segment only, the tips for answering on a computer with the scan button. The
// owner sets the height (60, or 190 while the tips show) and the hair line's place.
class ThreeSegmentHeader : public ui::View {
    Q_OBJECT

public:
    static constexpr int MobileSegment = 0;
    static constexpr int PcSegment = 1;
    static constexpr int HistorySegment = 2;

    explicit ThreeSegmentHeader(const ui::Rect& frame);

    ThreeSegmentHeaderDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ThreeSegmentHeaderDelegate* delegate) { delegate_ = delegate; }

    // Selects the segment and acts as if the member had chosen it.
    void setShowIndex(int index);
    void setSepLineY(double y);

    ui::SegmentedControl* segementControl() const { return segementControl_; }
    ui::View* scanTipsView() const { return scanTipsView_; }
    ui::Label* sepLineLabel() const { return sepLineLabel_; }
    ScanButton* scanButton() const { return scanButton_; }

private:
    void segClick();
    void segIndxChange(int index);
    void buildScanTips();

    ui::WeakDelegate<ThreeSegmentHeaderDelegate> delegate_;
    ui::SegmentedControl* segementControl_ = nullptr;
    ui::View* scanTipsView_ = nullptr;
    ui::Label* sepLineLabel_ = nullptr;
    ScanButton* scanButton_ = nullptr;
};
