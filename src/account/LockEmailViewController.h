#pragma once

#include "common/BaseViewController.h"

// Binding the member's e-mail address. Minimal screen until the account area lands: its title
// and what the opener sets.
class LockEmailViewController : public BaseViewController {
    Q_OBJECT

public:
    LockEmailViewController() = default;

    bool hasBindEmail() const { return hasBindEmail_; }
    void setHasBindEmail(bool has) { hasBindEmail_ = has; }

private:
    bool hasBindEmail_ = false;
};
