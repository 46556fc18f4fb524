/*
 * A white header holding three segments that span the frame's width. A user's change
 * (ValueChanged) and setShowIndex both end in segIndxChange, which records the index and tells the
 * delegate. As a result the delegate hears about changes made in code as well as taps.
 */
#include "community/ThreeSegmentHeaderForGroup.h"

#include "common/widgets/SegmentHeaderControl.h"
#include "platform/ui/SegmentedControl.h"

namespace {
constexpr double kTitleSize = 15;
} // namespace

ThreeSegmentHeaderForGroup::ThreeSegmentHeaderForGroup(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    segementControl_ = SegmentHeaderControl::make(
        {QStringLiteral("待回复"), QStringLiteral("追问"), QStringLiteral("已回复")}, frame.width(),
        ui::Font::boldSystemFontOfSize(kTitleSize));
    // The lambda captures this, and the control it is attached to is a subview of this header.
    segementControl_->addTarget([this] { segClick(); }, ui::ControlEvent::ValueChanged);
    addSubview(segementControl_);
}

void ThreeSegmentHeaderForGroup::setShowIndex(int index) {
    showIndex_ = index;
    segementControl_->setSelectedSegmentIndex(index);
    // Calls segIndxChange directly, so the delegate is told even when the index is set in code.
    segIndxChange(index);
}

void ThreeSegmentHeaderForGroup::segClick() {
    segIndxChange(segementControl_->selectedSegmentIndex());
}

void ThreeSegmentHeaderForGroup::segIndxChange(int index) {
    showIndex_ = index;
    // With no delegate the index is still recorded.
    if (auto* d = delegate())
        d->hasSelectedSegIndex(index);
}
