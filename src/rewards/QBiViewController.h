#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of Q coins.
class QBiViewController : public ExchangeFormViewController {
    Q_OBJECT
};
