/*
 * Lays out a finished vote's results as a column of rows, one per option of the header model, each
 * with the option's text above a striped bar of its share. setHeaderModel rebuilds everything on
 * every call: it drops all subviews and the kept bars, then stacks new rows from y = 0 with a
 * 10-point gap. The bars are kept in option order for barAt and rowCount.
 */
#include "community/VoteResultView.h"

#include "common/widgets/AppColors.h"
#include "platform/kit/StripedProgressBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kInset = 15;
constexpr double kBarHeight = 30;
constexpr double kRowGap = 10;
constexpr ui::Color kBarBackground = ui::Color::rgb(245, 245, 249);
constexpr ui::Color kOthersBar = ui::Color::rgb(143, 175, 31);
constexpr ui::Color kOthersText = ui::Color::colorWithWhite(0.67);

} // namespace

VoteResultView::VoteResultView(const ui::Rect& frame) : ui::View(frame) {}

double VoteResultView::share(double votes, int count) {
    // `!(votes > 0)` also turns away NaN. The ratio is capped at 1, so 3 votes of 12 give 0.25 and
    // 15 of 12 give 1.
    if (count <= 0 || !(votes > 0))
        return 0;
    return std::min(votes / count, 1.0);
}

void VoteResultView::setHeaderModel(const VoteHeaderModel& model) {
    // Every child goes, not only earlier rows, so a second call never stacks rows on old ones.
    // bars_ is cleared with them so that barAt never reaches a removed bar.
    for (ui::View* child : subviews())
        child->removeFromSuperview();
    bars_.clear();
    const double width = ui::Screen::mainScreen().bounds().width();
    double y = 0;
    int tag = 1;
    for (const VoteModel& option : model.voteOptions) {
        // The text's height at the row width less 35. It sets the label's height and so where the
        // bar starts.
        const double h = ui::boundingRectWithSize(option.txtToShow(), {width - 35, 0},
                                                  ui::Font::systemFontOfSize(14))
                             .size.height;
        const bool mine = option.checked != 0;
        auto* row = new ui::View({0, y, width, 0});
        row->setBackgroundColor(ui::Color::whiteColor());
        // Rows are tagged 1, 2, … in option order.
        row->setTag(tag++);
        auto* label = new ui::Label({kInset, 0, width - 2 * kInset, h});
        label->setNumberOfLines(0);
        label->setFont(ui::Font::systemFontOfSize(11));
        label->setText(option.txtToShow());
        label->setTextColor(mine ? AppColors::red : kOthersText);
        row->addSubview(label);
        auto* bar = new kit::StripedProgressBar(
            {kInset, label->frame().maxY() + 2, width - 2 * kInset, kBarHeight});
        bar->setBackgroundColor(kBarBackground);
        bar->setCornerRadius(3);
        bar->setBarColor(mine ? AppColors::red : kOthersBar);
        bar->setPercentTextColor(mine ? AppColors::red : kOthersText);
        bar->setProgress(share(option.votes, model.count));
        row->addSubview(bar);
        // The row ends at the bar's bottom, and the next row starts 10 points under it.
        row->setFrame({0, y, width, bar->frame().maxY()});
        addSubview(row);
        bars_.push_back(bar);
        y = row->frame().maxY() + kRowGap;
    }
}
