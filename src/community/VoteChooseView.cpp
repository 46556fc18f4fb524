/*
 * Builds one row per vote option, stacked in a column, and keeps the choice as a list of positions
 * in selected_, in the order chosen. Taps on the check box or the row button, and edits in a
 * free-text field, all lead to onClickedOneVote. That method applies the single-choice and
 * exclusive rules, repaints rows through setViewSelected and tells the delegate. Free texts live
 * in poll_'s replyOther, which poll() hands out. setHeaderModel must come first: every other
 * method indexes rows_ and poll_ by the same position.
 */
#include "community/VoteChooseView.h"

#include "common/widgets/AppColors.h"
#include "community/CustomVoteBtn.h"
#include "community/VoteHeaderCellFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kRowInset = 15;
constexpr double kRowGap = 5;
constexpr double kLabelX = 29;
constexpr double kFieldHeight = 44;
constexpr double kStartHeight = 20;

double screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

} // namespace

VoteChooseView::VoteChooseView(const ui::Rect& frame) : ui::View(frame) {}

// Rebuilds everything: old rows are removed, the choice is emptied and positions restart from 0.
void VoteChooseView::setHeaderModel(const VoteHeaderModel& model) {
    type_ = model.type;
    poll_ = model.voteOptions;
    selected_.clear();
    for (ui::View* child : subviews())
        child->removeFromSuperview();
    rows_.clear();
    double y = 0;
    for (int i = 0; i < int(poll_.size()); ++i) {
        // Rows are stacked 5 points apart from y 0 at x 15. With heights 33 and 87, the second row
        // starts at y 38 and the next would start at y 130.
        Row row = setupOneVoteWith(i, kStartHeight);
        row.view->setTag(i + 1);
        ui::Rect frame = row.view->frame();
        frame.origin = {kRowInset, y};
        row.view->setFrame(frame);
        row.view->setCornerRadius(5);
        row.view->setClipsToBounds(true);
        addSubview(row.view);
        y = frame.maxY() + kRowGap;
        rows_.push_back(row);
    }
    // What the member chose before starts chosen, so that what shows is what a vote sends.
    for (int i = 0; i < int(poll_.size()); ++i) {
        if (poll_[std::size_t(i)].checked == 0)
            continue;
        // A single choice keeps only the first option the server marked as checked.
        if (type_ == VoteHeaderModel::SingleChoice && !selected_.empty())
            break;
        VoteModel& option = poll_[std::size_t(i)];
        // An earlier free text returns only for options that take one.
        option.replyOther = option.hasOther ? option.other : QString();
        if (Row& row = rows_[std::size_t(i)]; row.field)
            row.field->setText(option.replyOther);
        setViewSelected(i, true);
        if (type_ == VoteHeaderModel::SingleChoice)
            setTappable(i, false);
        selected_.push_back(i);
        if (auto* d = delegate())
            d->hasChoosedOneVote(i);
    }
}

// startHeight is only the first height; the row's final height is set at the end from its label
// and field.
VoteChooseView::Row VoteChooseView::setupOneVoteWith(int index, double startHeight) {
    const VoteModel& option = poll_[std::size_t(index)];
    const double width = screenWidth() - 2 * kRowInset;
    Row row;
    row.view = new ui::View({0, 0, width, startHeight});
    row.view->setBackgroundColor(AppColors::band);

    // The check box and the row button both call onClickedOneVote with this row's position.
    row.check = new CustomVoteBtn({15, 12, 10, 10}, type_ == VoteHeaderModel::MultipleChoice);
    row.check->setTag(CheckTag);
    row.check->setSelected(false);
    row.check->addTarget([this, index] { onClickedOneVote(index); },
                         ui::ControlEvent::TouchUpInside);
    row.view->addSubview(row.check);

    row.label = new ui::Label;
    row.label->setFont(ui::Font::systemFontOfSize(11));
    row.label->setNumberOfLines(0);
    row.label->setText(option.txtToShow());
    row.label->setTag(LabelTag);
    row.label->setFrame({kLabelX, 10, width - kLabelX,
                         VoteHeaderCellFrame::choiceTextHeight(option, screenWidth())});
    row.view->addSubview(row.label);

    // The row button ends where the field would begin, so touches on the field reach the field and
    // not the button.
    row.button = new ui::Button({0, 0, width, row.label->frame().maxY() + 10});
    row.button->setTag(RowButtonTag);
    row.button->addTarget([this, index] { onClickedOneVote(index); },
                          ui::ControlEvent::TouchUpInside);
    row.view->addSubview(row.button);
    // The check box stays in front of the row button.
    row.view->bringSubviewToFront(row.check);

    // For a 13-point label, the label ends at y 23 and the row is 33 high. With a field, the field
    // spans y 33 to 77 and the row is 87 high.
    double height = row.label->frame().maxY() + 10;
    if (option.hasOther) {
        row.field = new ui::TextField(
            {kLabelX, row.label->frame().maxY() + 10, screenWidth() - 80, kFieldHeight});
        row.field->setTag(FieldTag);
        row.field->setBackgroundColor(ui::Color::whiteColor());
        row.field->setDelegate(this);
        row.view->addSubview(row.field);
        height = row.field->frame().maxY() + 10;
    }
    ui::Rect frame = row.view->frame();
    frame.size.height = height;
    row.view->setFrame(frame);
    return row;
}

bool VoteChooseView::isChosen(int index) const {
    return std::find(selected_.begin(), selected_.end(), index) != selected_.end();
}

// Only looks change here; selected_ is kept by the callers.
void VoteChooseView::setViewSelected(int index, bool selected) {
    Row& row = rows_[std::size_t(index)];
    row.check->setSelected(selected);
    row.view->setBackgroundColor(selected ? AppColors::red : AppColors::band);
    row.label->setTextColor(selected ? ui::Color::whiteColor() : ui::Color::blackColor());
}

void VoteChooseView::setTappable(int index, bool tappable) {
    Row& row = rows_[std::size_t(index)];
    // The field stays editable, so a locked row's free text can still change.
    row.check->setUserInteractionEnabled(tappable);
    row.button->setUserInteractionEnabled(tappable);
}

// Leaves selected_ untouched; the callers remove the position themselves, through std::exchange or
// by rebuilding the list.
void VoteChooseView::unchoose(int index) {
    setViewSelected(index, false);
    Row& row = rows_[std::size_t(index)];
    if (row.field)
        row.field->setText(QString());
    poll_[std::size_t(index)].replyOther = QString();
    setTappable(index, true);
    if (auto* d = delegate())
        d->hasDeSelectVote(index);
}

void VoteChooseView::onClickedOneVote(int index) {
    // Positions outside the rows are ignored.
    if (index < 0 || index >= int(rows_.size()))
        return;
    Row& row = rows_[std::size_t(index)];
    VoteModel& option = poll_[std::size_t(index)];
    // Typed text is saved before toggling, but an empty field does not overwrite an earlier text.
    if (row.field && !row.field->text().isEmpty())
        option.replyOther = row.field->text();
    // The check box's state decides the toggle, so a row's look and the choice list must agree.
    const bool nowChosen = !row.check->isSelected();
    setViewSelected(index, nowChosen);
    if (nowChosen) {
        if (option.exclusive || type_ == VoteHeaderModel::SingleChoice) {
            // selected_ is emptied before the unchoose calls, so the old positions are not kept.
            const std::vector<int> chosen = std::exchange(selected_, {});
            for (int other : chosen)
                unchoose(other);
            // An exclusive option stays tappable so that the member can tap it again to clear it.
            if (!option.exclusive)
                setTappable(index, false);
        } else {
            // Example: in a multiple choice with option 0 exclusive and chosen, a tap on option 2
            // clears 0 and leaves the choice as {2}.
            std::vector<int> kept;
            for (int other : selected_) {
                if (poll_[std::size_t(other)].exclusive)
                    unchoose(other);
                else
                    kept.push_back(other);
            }
            selected_ = kept;
        }
        selected_.push_back(index);
        if (auto* d = delegate())
            d->hasChoosedOneVote(index);
        return;
    }
    if (row.field)
        row.field->setText(QString());
    // The free text is cleared only if the row was in the choice. The delegate is told in either
    // case.
    if (const auto it = std::find(selected_.begin(), selected_.end(), index);
        it != selected_.end()) {
        option.replyOther = QString();
        selected_.erase(it);
    }
    if (auto* d = delegate())
        d->hasDeSelectVote(index);
}

// Returns -1 for a field of no row.
int VoteChooseView::indexOfField(const ui::TextField* field) const {
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[std::size_t(i)].field == field)
            return i;
    return -1;
}

void VoteChooseView::textFieldDidBeginEditing(ui::TextField* field) {
    const int index = indexOfField(field);
    // Starting to type in an unchosen option's field chooses it.
    if (index >= 0 && !isChosen(index))
        onClickedOneVote(index);
}

bool VoteChooseView::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* field,
                                                                             ui::Range,
                                                                             const QString&) {
    const int index = indexOfField(field);
    // field->text() is still the text before this change, so a field that was empty is left to
    // textFieldDidBeginEditing.
    if (index >= 0 && !field->text().isEmpty() && !isChosen(index))
        onClickedOneVote(index);
    return true;
}

bool VoteChooseView::textFieldShouldEndEditing(ui::TextField* field) {
    const int index = indexOfField(field);
    if (index < 0)
        return true;
    // Whatever the field holds at the end, even an empty text, becomes the option's free text.
    poll_[std::size_t(index)].replyOther = field->text();
    // This re-chooses an option that was cleared while its field was being edited, as long as the
    // field still has text.
    if (!field->text().isEmpty() && !isChosen(index))
        onClickedOneVote(index);
    return true;
}
