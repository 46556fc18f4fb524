#pragma once

#include "common/widgets/CirclesPageView.h"

// Guide page 1: the earth with its circles; the person grows up from it and the title slides in.
class NFFirstPageView : public CirclesPageView {
    Q_OBJECT

public:
    explicit NFFirstPageView(const ui::Rect& frame);
    void startAnimation() override;

    ui::ImageView* BigEarthImage() const { return bigEarthImage_; }
    ui::ImageView* personImage() const { return personImage_; }
    ui::ImageView* titleImage() const { return titleImage_; }

private:
    ui::ImageView* bigEarthImage_ = nullptr;
    ui::ImageView* personImage_ = nullptr;
    ui::ImageView* titleImage_ = nullptr;
};
