#pragma once

#include "common/BaseViewController.h"

// The list of received notifications (titled by its opener). Minimal screen until the notification
// list lands.
class NotificationViewController : public BaseViewController {
    Q_OBJECT
};
