#pragma once

#include "platform/ui/Button.h"

// The round review-state badge of a history row: the icon centred near the top, the state's
// text below it.
class StatusCircleBtn : public ui::Button {
    Q_OBJECT

public:
    using ui::Button::Button;
    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};

// The history row's "分享" / "联系客服" button: the icon on the left, the title beside it.
class ShareButton : public ui::Button {
    Q_OBJECT

public:
    using ui::Button::Button;
    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
