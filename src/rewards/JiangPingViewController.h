#pragma once

#include "common/BaseViewController.h"

// The prize tab (titled by the tab shell). Minimal screen until the prize tab lands.
class JiangPingViewController : public BaseViewController {
    Q_OBJECT

protected:
    // A tab root: no back button.
    void viewDidLoad() override;
};
