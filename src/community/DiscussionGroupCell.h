/*
 * Declares a table cell for a discussion group, together with the delegate it reports counter taps
 * to. The cell keeps a copy of its frame, which supplies both the layout and the group passed to
 * the delegate. It exposes its subviews through getters.
 */
#pragma once

#include "community/DiscussionGroupCellFrame.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

class TwoTitleButton;

// Every method has an empty default, so an implementer overrides only the counters it handles.
class DiscussionGroupCellDelegate {
public:
    virtual ~DiscussionGroupCellDelegate() = default;
    // A counter of the row's group was tapped: 待回复, 已回复 or 追问.
    virtual void onClickedRelpyingBtn(const DiscussionGroup& /*group*/) {}
    virtual void onClickedRelpiedBtn(const DiscussionGroup& /*group*/) {}
    virtual void onClickedAskingBtn(const DiscussionGroup& /*group*/) {}
};

// A group's card: the picture with the name and the period in white, and under it the three
// counters with their counts.
class DiscussionGroupCell : public ui::TableViewCell {
    Q_OBJECT

public:
    // Shared by the constructor and cellWithTableView's dequeue, so queued cells are found again.
    static inline const QString ReuseIdentifier = QStringLiteral("DiscussionGroupCell");

    static DiscussionGroupCell* cellWithTableView(ui::TableView* tableView);
    DiscussionGroupCell();

    void setCellFrame(const DiscussionGroupCellFrame& frame);
    const DiscussionGroupCellFrame& cellFrame() const { return frame_; }
    // Read from the stored frame, so it is the group from the last setCellFrame call.
    const DiscussionGroup& discussionGroup() const { return frame_.discussionGroup(); }

    DiscussionGroupCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(DiscussionGroupCellDelegate* delegate) { delegate_ = delegate; }

    ui::ImageView* BGImageView() const { return BGImageView_; }
    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    TwoTitleButton* replyingButton() const { return replyingButton_; }
    TwoTitleButton* askingButton() const { return askingButton_; }
    TwoTitleButton* replyedButton() const { return replyedButton_; }
    ui::Label* leftSepLineLabel() const { return leftSepLineLabel_; }
    ui::Label* rightSepLineLabel() const { return rightSepLineLabel_; }

private:
    // Creates one counter button, adds it to the content view and wires its tap to the given
    // delegate method.
    TwoTitleButton* counter(const QString& title,
                            void (DiscussionGroupCellDelegate::*report)(const DiscussionGroup&));

    // Default-constructed until setCellFrame runs, so a tap before then reports that default
    // group.
    DiscussionGroupCellFrame frame_;
    ui::WeakDelegate<DiscussionGroupCellDelegate> delegate_;
    ui::ImageView* BGImageView_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    TwoTitleButton* replyingButton_ = nullptr;
    TwoTitleButton* askingButton_ = nullptr;
    TwoTitleButton* replyedButton_ = nullptr;
    ui::Label* leftSepLineLabel_ = nullptr;
    ui::Label* rightSepLineLabel_ = nullptr;
};
