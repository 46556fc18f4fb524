#pragma once

#include "community/VoteHeaderModel.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class CustomVoteBtn;

// Told when an option (by its position) joins or leaves the choice.
class VoteChooseViewDelegate {
public:
    virtual ~VoteChooseViewDelegate() = default;
    virtual void hasChoosedOneVote(int) {}
    virtual void hasDeSelectVote(int) {}
};

// The options of an open vote, one rounded row each, and the choice rules: a single choice
// keeps one option (its row takes no tap until another is chosen); an exclusive option clears
// every other choice and is cleared by any other; an option with a free text is chosen by
// typing in its field. Options the member chose in an earlier vote start chosen, with their
// earlier free text. Inside a row: check box tag 10, free-text field 11, row button 12, label 13;
// rows are tagged with their position from 1.
class VoteChooseView : public ui::View, private ui::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int CheckTag = 10;
    static constexpr int FieldTag = 11;
    static constexpr int RowButtonTag = 12;
    static constexpr int LabelTag = 13;

    explicit VoteChooseView(const ui::Rect& frame = {});

    VoteChooseViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(VoteChooseViewDelegate* delegate) { delegate_ = delegate; }

    void setHeaderModel(const VoteHeaderModel& model);
    // The options with the free texts typed for them now.
    const std::vector<VoteModel>& poll() const { return poll_; }
    // The positions of the chosen options in the order chosen.
    std::vector<int> selectedArry() const { return selected_; }
    ui::View* rowAt(int index) const { return rows_.at(std::size_t(index)).view; }
    bool isChosen(int index) const;

    // A tap on an option's row.
    void onClickedOneVote(int index);

private:
    struct Row {
        ui::View* view = nullptr;
        CustomVoteBtn* check = nullptr;
        ui::Label* label = nullptr;
        ui::Button* button = nullptr;
        ui::TextField* field = nullptr; // options with a free text only
    };

    Row setupOneVoteWith(int index, double startHeight);
    void setViewSelected(int index, bool selected);
    void setTappable(int index, bool tappable);
    // Clears the choice of a chosen row (box, colour, field, free text) and tells the delegate.
    void unchoose(int index);
    int indexOfField(const ui::TextField* field) const;

    void textFieldDidBeginEditing(ui::TextField* field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* field, ui::Range,
                                                                 const QString&) override;
    bool textFieldShouldEndEditing(ui::TextField* field) override;

    ui::WeakDelegate<VoteChooseViewDelegate> delegate_;
    int type_ = 0;
    std::vector<VoteModel> poll_;
    std::vector<Row> rows_;
    std::vector<int> selected_;
};
