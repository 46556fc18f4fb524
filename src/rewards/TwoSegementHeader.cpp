/*
 * Builds the two-segment header and passes every selection to the delegate. A tap reaches the
 * delegate through segClick. setShowIndex selects the segment in code and then calls segIndxChange
 * itself, so both paths report the same way.
 */
#include "rewards/TwoSegementHeader.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"

namespace {
constexpr double kControlY = 15;
constexpr double kControlSideReserve = 160;
constexpr double kControlHeight = 32;
constexpr double kTitleFont = 15;
constexpr double kHairLine = 0.5;
} // namespace

TwoSegementHeader::TwoSegementHeader(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    // The width comes from the main screen, not from frame, so the control and the hair line are
    // sized to the screen whatever frame the header gets.
    const double w = ui::Screen::mainScreen().bounds().width();
    segementControl_ =
        new ui::SegmentedControl({QStringLiteral("奖品兑换"), QStringLiteral("兑换记录")});
    segementControl_->setFrame(
        {kControlSideReserve / 2, kControlY, w - kControlSideReserve, kControlHeight});
    segementControl_->setSelectedSegmentIndex(PrizeSegment);
    segementControl_->setTintColor(AppColors::red);
    const ui::Font font = ui::Font::boldSystemFontOfSize(kTitleFont);
    segementControl_->setTitleTextAttributes({font, AppColors::red}, ui::ControlState::Normal);
    segementControl_->setTitleTextAttributes({font, ui::Color::whiteColor()},
                                             ui::ControlState::Selected);
    segementControl_->addTarget([this] { segClick(); }, ui::ControlEvent::ValueChanged);
    addSubview(segementControl_);

    // The hair line takes the bottom 0.5 points of the header's own height.
    sepLineLabel_ = new ui::Label({0, frame.height() - kHairLine, w, kHairLine});
    sepLineLabel_->setBackgroundColor(AppColors::hairLine);
    addSubview(sepLineLabel_);
}

void TwoSegementHeader::setShowIndex(int index) {
    // showIndex_ changes only through this setter; a tap moves the control without touching it.
    showIndex_ = index;
    segementControl_->setSelectedSegmentIndex(index);
    segIndxChange(index);
}

void TwoSegementHeader::segClick() {
    segIndxChange(segementControl_->selectedSegmentIndex());
}

void TwoSegementHeader::segIndxChange(int index) {
    // With no delegate, the selection goes nowhere.
    if (auto* d = delegate_.get())
        d->hasSelectedSegIndex(index);
}
