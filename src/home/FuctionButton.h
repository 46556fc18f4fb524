#pragma once

#include "common/widgets/NoHighLightedButton.h"

// A function button of the home page: a 50 x 50 image with its title below, 5 pt wider than the
// image on each side. Views clip their subviews, so the button itself spans the title: it is
// made 5 pt wider on each side than the frame it is given, which its image fills.
class FuctionButton : public NoHighLightedButton {
    Q_OBJECT

public:
    explicit FuctionButton(const ui::Rect& frame = {});

    // The frame given at construction: the image's, in the superview.
    ui::Rect faceFrame() const;

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
