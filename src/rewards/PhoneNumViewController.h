#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of phone credit.
class PhoneNumViewController : public ExchangeFormViewController {
    Q_OBJECT
};
