#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of goods sent by post.
class ShiWuViewController : public ExchangeFormViewController {
    Q_OBJECT
};
