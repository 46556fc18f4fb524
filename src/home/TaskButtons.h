#pragma once

#include "common/widgets/NoHighLightedButton.h"

// The photo task's buttons: a 40 x 40 picture with the title under it.
class PictureTaskButton : public NoHighLightedButton {
    Q_OBJECT

public:
    explicit PictureTaskButton(const ui::Rect& frame = {});
    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};

// The code task's "扫一扫": a 30 x 30 picture with the title under it, a little wider.
class TaskScanButton : public NoHighLightedButton {
    Q_OBJECT

public:
    explicit TaskScanButton(const ui::Rect& frame = {});
    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
