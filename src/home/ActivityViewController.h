#pragma once

#include "common/BaseViewController.h"

// The activity centre (titled by its opener). Minimal screen until the activity centre lands.
class ActivityViewController : public BaseViewController {
    Q_OBJECT
};
