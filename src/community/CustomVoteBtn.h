#pragma once

#include "community/VoteModel.h"
#include "platform/ui/Button.h"

// The check box of one option of a vote: round for a single choice, square for a multiple
// choice. Given an option it starts selected when the member chose that option before.
class CustomVoteBtn : public ui::Button {
    Q_OBJECT

public:
    CustomVoteBtn(const ui::Rect& frame, bool multipleChoice);

    void setVoteModel(const VoteModel& option);
};
