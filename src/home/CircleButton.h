#pragma once

#include "platform/ui/Button.h"

// The round points button of a history row: the coin picture centred near the top and the
// points under it, wherever the content rectangle lies.
class CircleButton : public ui::Button {
    Q_OBJECT

public:
    explicit CircleButton(const ui::Rect& frame = {});

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
