#pragma once

#include "common/widgets/CirclesEmptyView.h"

// What the activity centre shows without any live activity: the gift picture and five circles.
class NOActivityView : public CirclesEmptyView {
    Q_OBJECT

public:
    explicit NOActivityView(const ui::Rect& frame);
};
