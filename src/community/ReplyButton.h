#pragma once

#include "platform/ui/Button.h"

// The small "回复" button of every post: its icon on the left, its title beside it.
class ReplyButton : public ui::Button {
    Q_OBJECT

public:
    explicit ReplyButton(const ui::Rect& frame = {});

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
