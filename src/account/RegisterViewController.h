#pragma once

#include "common/BaseViewController.h"

// The SMS-code step of sign-up and of the forgotten password. Minimal screen until the sign-up
// chain arrives; the opener sets the title and the two flags.
class RegisterViewController : public BaseViewController {
    Q_OBJECT

public:
    // True when the screen is the root of a navigation controller presented for it.
    bool IsRootVC = false;
    // True in password-reset mode.
    bool IsForgerPW = false;
};
