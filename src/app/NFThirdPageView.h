#pragma once

#include "common/widgets/CirclesPageView.h"

// Guide page 3: the person over the gold coins among circles; the title slides in.
class NFThirdPageView : public CirclesPageView {
    Q_OBJECT

public:
    explicit NFThirdPageView(const ui::Rect& frame);
    void startAnimation() override;

    ui::ImageView* personImage() const { return personImage_; }
    ui::ImageView* titleImage() const { return titleImage_; }
    ui::ImageView* goldCoinsImage() const { return goldCoinsImage_; }

private:
    ui::ImageView* personImage_ = nullptr;
    ui::ImageView* titleImage_ = nullptr;
    ui::ImageView* goldCoinsImage_ = nullptr;
};
