#pragma once

#include "common/widgets/NoHighLightedButton.h"

// The "扫一扫" button of the PC tips: its picture above its title, wherever the content
// rectangle lies.
class ScanButton : public NoHighLightedButton {
    Q_OBJECT

public:
    explicit ScanButton(const ui::Rect& frame = {});

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
