#pragma once

#include "platform/ui/Button.h"

// A custom button whose image keeps its look while pressed (not darkened).
class NoHighLightedButton : public ui::Button {
    Q_OBJECT

public:
    explicit NoHighLightedButton(const ui::Rect& frame = {});
};
