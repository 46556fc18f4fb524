#pragma once

#include "common/BaseViewController.h"

// The "me" tab (titled by the tab shell). Minimal screen until the personal centre lands.
class PersonViewController : public BaseViewController {
    Q_OBJECT

protected:
    // A tab root: no back button.
    void viewDidLoad() override;
};
