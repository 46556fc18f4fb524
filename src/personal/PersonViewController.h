#pragma once

#include "common/BaseViewController.h"

// The "me" tab (titled by the tab shell). Minimal screen until the personal centre lands: one
// button opens the member's account page.
class PersonViewController : public BaseViewController {
    Q_OBJECT

public:
    void openAccountPage();

protected:
    void viewDidLoad() override;
};
