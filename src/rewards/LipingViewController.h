#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of a gift sent by e-mail.
class LipingViewController : public ExchangeFormViewController {
    Q_OBJECT
};
