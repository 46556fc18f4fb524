#pragma once

#include "common/BaseViewController.h"

// The member's gold-coin records (titled by its opener); loads the first page when its view
// loads. Minimal screen until the coin records land.
class AccountViewController : public BaseViewController {
    Q_OBJECT

protected:
    void viewDidLoad() override;
};
