#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class SegmentedControl;
}

class ThreeSegmentHeaderForGroupDelegate {
public:
    virtual ~ThreeSegmentHeaderForGroupDelegate() = default;
    // A segment was chosen (by the member or through setShowIndex).
    virtual void hasSelectedSegIndex(int /*index*/) {}
};

// The white header of a group's page: the segments "待回复" (0), "追问" (1) and "已回复" (2).
class ThreeSegmentHeaderForGroup : public ui::View {
    Q_OBJECT

public:
    static constexpr int ReplyingSegment = 0;
    static constexpr int AskingSegment = 1;
    static constexpr int RepliedSegment = 2;

    explicit ThreeSegmentHeaderForGroup(const ui::Rect& frame);

    ThreeSegmentHeaderForGroupDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ThreeSegmentHeaderForGroupDelegate* delegate) { delegate_ = delegate; }

    int showIndex() const { return showIndex_; }
    // Selects the segment and reports it as if the member had chosen it.
    void setShowIndex(int index);

    ui::SegmentedControl* segementControl() const { return segementControl_; }

private:
    void segClick();
    void segIndxChange(int index);

    ui::WeakDelegate<ThreeSegmentHeaderForGroupDelegate> delegate_;
    ui::SegmentedControl* segementControl_ = nullptr;
    int showIndex_ = ReplyingSegment;
};
