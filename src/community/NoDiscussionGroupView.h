#pragma once

#include "common/widgets/CirclesEmptyView.h"

// What the group list shows to a member of no live group: the speech-bubble picture and four
// circles.
class NoDiscussionGroupView : public CirclesEmptyView {
    Q_OBJECT

public:
    explicit NoDiscussionGroupView(const ui::Rect& frame);
};
