#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of Alipay cash; with ShowIDCard it also asks for the identity-card number.
class ZhiFuBaoViewController : public ExchangeFormViewController {
    Q_OBJECT

public:
    bool ShowIDCard() const { return showIDCard_; }
    void setShowIDCard(bool show) { showIDCard_ = show; }

private:
    bool showIDCard_ = false;
};
