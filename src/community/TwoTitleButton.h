#pragma once

#include "platform/ui/Button.h"

namespace ui {
class Label;
}

// A button with a second, smaller line under its title: the title fills the upper half from 10
// points down, the subtitle (Arial 11, light grey, centred) sits 6 points under the middle.
class TwoTitleButton : public ui::Button {
    Q_OBJECT

public:
    explicit TwoTitleButton(const ui::Rect& frame = {});

    ui::Label* subTitleLabel() const { return subTitleLabel_; }

    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
    void layoutSubviews() override;

private:
    ui::Label* subTitleLabel_ = nullptr;
};
