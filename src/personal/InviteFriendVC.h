#pragma once

#include "common/BaseViewController.h"

// The invitation page; titles itself and asks for the member's invitation totals as it is made.
// Minimal screen until the invitation page lands.
class InviteFriendVC : public BaseViewController {
    Q_OBJECT

public:
    InviteFriendVC();
};
