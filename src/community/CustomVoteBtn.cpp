/*
 * A vote option's check box whose look comes from two named images, one per state. Its selection
 * mirrors the option's checked flag, and any nonzero value selects it.
 */
#include "community/CustomVoteBtn.h"

#include "platform/ui/Image.h"

CustomVoteBtn::CustomVoteBtn(const ui::Rect& frame, bool multipleChoice) : ui::Button(frame) {
    const QString kind =
        multipleChoice ? QStringLiteral("MultiCheckBox") : QStringLiteral("CheckBox");
    setBackgroundImage(ui::Image::imageNamed(kind + QStringLiteral("_unselected")));
    setBackgroundImage(ui::Image::imageNamed(kind + QStringLiteral("_selected")),
                       ui::ControlState::Selected);
}

void CustomVoteBtn::setVoteModel(const VoteModel& option) {
    setSelected(option.checked != 0);
}
