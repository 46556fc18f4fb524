#pragma once

#include "common/NFPageView.h"

#include <QPointer>

namespace ui {
class Label;
}

// What the activity centre shows without any live activity: a picture, five circles that grow
// one after another when startAnimation runs, a clock and "高额奖励的产品试用活动会显示在这里".
class NOActivityView : public NFPageView {
    Q_OBJECT

public:
    explicit NOActivityView(const ui::Rect& frame);

    void startAnimation() override;

    ui::ImageView* pictureView() const { return picture_; }
    ui::Label* textLabel() const { return text_; }

private:
    QPointer<ui::ImageView> picture_;
    QPointer<ui::Label> text_;
};
