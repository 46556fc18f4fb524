#pragma once

#include "common/BaseViewController.h"

// The questionnaire tab (titled by the tab shell). Minimal screen until the questionnaire tab
// lands.
class WenJuanViewController : public BaseViewController {
    Q_OBJECT
};
