#pragma once

#include "common/widgets/CirclesPageView.h"

// Guide page 2: the person among circles; the title slides in and the wallet drops from above.
class NFSecondPageView : public CirclesPageView {
    Q_OBJECT

public:
    explicit NFSecondPageView(const ui::Rect& frame);
    void startAnimation() override;

    ui::ImageView* personImage() const { return personImage_; }
    ui::ImageView* titleImage() const { return titleImage_; }
    ui::ImageView* walletImage() const { return walletImage_; }

private:
    ui::ImageView* personImage_ = nullptr;
    ui::ImageView* titleImage_ = nullptr;
    ui::ImageView* walletImage_ = nullptr;
};
