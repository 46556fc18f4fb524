#pragma once

#include "common/NoHighLightedButton.h"

// A function button of the home page: a 50 x 50 image with its title below, 5 pt wider than the
// button on each side.
class FuctionButton : public NoHighLightedButton {
    Q_OBJECT

public:
    explicit FuctionButton(const ui::Rect& frame = {});

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
