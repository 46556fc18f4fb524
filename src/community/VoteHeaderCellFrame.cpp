/*
 * Computes the topic header's layout from a VoteHeaderModel and a width, with each rect stacked
 * below the one before it. The stack is the title, a description placeholder 10 high, the vote
 * title, then either the result block (finished vote) or the choice block with its button, and a
 * half-point separator whose bottom is the header height. The choice and result text heights are
 * public statics so the views can measure rows the same way.
 */
#include "community/VoteHeaderCellFrame.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kMargin = 15;
constexpr double kFreeTextExtra = 54;
constexpr double kChoiceRowExtra = 20;
constexpr double kChoiceGap = 5;
constexpr double kResultRowExtra = 32;
constexpr double kResultGap = 10;

double textHeight(const QString& text, double pointSize, double width) {
    return ui::boundingRectWithSize(text, {width, 0}, ui::Font::systemFontOfSize(pointSize))
        .size.height;
}

} // namespace

double VoteHeaderCellFrame::defaultWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

// Choice text wraps in the width less 59, result text in the width less 30, so a result row fits
// more text per line than a choice row.
double VoteHeaderCellFrame::choiceTextHeight(const VoteModel& option, double width) {
    return textHeight(option.txtToShow(), 14, width - 59);
}

double VoteHeaderCellFrame::resultTextHeight(const VoteModel& option, double width) {
    return textHeight(option.txtToShow(), 14, width - 30);
}

void VoteHeaderCellFrame::setVoteHeaderModel(const VoteHeaderModel& model, double width) {
    model_ = model;
    const double w = width;
    headerTitleF_ = {
        {kMargin, 5},
        ui::boundingRectWithSize(model.subject, {w - 10, 0}, ui::Font::systemFontOfSize(17)).size};
    headerDetailF_ = {kMargin, headerTitleF_.maxY() + 5, w - 2 * kMargin, 10};
    voteTitleF_ = {{kMargin, headerDetailF_.maxY() + 15},
                   ui::boundingRectWithSize(model.voteTitleToShow().value_or(QString()),
                                            {w - 2 * kMargin, 0}, ui::Font::systemFontOfSize(14))
                       .size};
    const double top = voteTitleF_.maxY() + 5;
    const auto& options = model.voteOptions;
    // With n options there are n-1 gaps; an empty list gives 0 rather than letting the unsigned
    // size()-1 wrap around.
    const double gaps = options.empty() ? 0 : double(options.size() - 1);
    // Clearing all three keeps the rects of the branch not taken at zero, even when a frame object
    // is reused across details.
    voteChooseViewF_ = {};
    voteResultViewF_ = {};
    voteBtnF_ = {};
    if (model.finish != 0) {
        // Example: a finished vote with 3 options, each 17 high, gives 10*2 + 3*(17+32) = 167.
        double height = kResultGap * gaps;
        for (const VoteModel& option : options)
            height += resultTextHeight(option, w) + kResultRowExtra;
        voteResultViewF_ = {0, top, w, height};
    } else {
        // Example: 2 choices 17 high, one with free text, gives 5*1 + (17+20) + (17+20+54) = 133.
        double height = kChoiceGap * gaps;
        for (const VoteModel& option : options)
            height += choiceTextHeight(option, w) + kChoiceRowExtra +
                      (option.hasOther ? kFreeTextExtra : 0);
        voteChooseViewF_ = {0, top, w, height};
        voteBtnF_ = {kMargin, voteChooseViewF_.maxY() + 5, 60, 30};
    }
    // When no vote is shown (has_ps not 1, or no options), the separator follows the description,
    // and the vote rects computed above go unused.
    double above = headerDetailF_.maxY();
    if (model.showsVote())
        above = model.finish != 0 ? voteResultViewF_.maxY() : voteBtnF_.maxY();
    sepLine1F_ = {0, above + 5, w, 0.5};
    headerHeight_ = sepLine1F_.maxY();
}
