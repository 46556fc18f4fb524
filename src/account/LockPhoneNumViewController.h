#pragma once

#include "common/BaseViewController.h"

// Binding or replacing the member's phone number. Minimal screen until the account area lands:
// its title and what the opener sets.
class LockPhoneNumViewController : public BaseViewController {
    Q_OBJECT

public:
    LockPhoneNumViewController() = default;

    bool hasBindPhoneNum() const { return hasBindPhoneNum_; }
    void setHasBindPhoneNum(bool has) { hasBindPhoneNum_ = has; }

private:
    bool hasBindPhoneNum_ = false;
};
