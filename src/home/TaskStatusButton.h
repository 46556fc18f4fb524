#pragma once

#include "platform/ui/Button.h"

// A task row's status: its text in the upper half with a 13 x 8 arrow under it, or, without
// the arrow (ShowImage false), its text alone in the middle.
class TaskStatusButton : public ui::Button {
    Q_OBJECT

public:
    explicit TaskStatusButton(const ui::Rect& frame = {});

    bool ShowImage() const { return showImage_; }
    void setShowImage(bool show);

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;

private:
    bool showImage_ = true;
};
