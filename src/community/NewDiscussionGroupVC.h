#pragma once

#include "common/BaseViewController.h"

// The member's live discussion groups (titled by its opener); loads them on every appearance.
// Minimal screen until the discussion groups land.
class NewDiscussionGroupVC : public BaseViewController {
    Q_OBJECT

protected:
    void viewDidAppear(bool animated) override;
};
