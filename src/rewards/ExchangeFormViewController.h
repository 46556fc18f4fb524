#pragma once

#include "common/BaseViewController.h"
#include "rewards/JiangPingModel.h"

// What every exchange form shares: the prize it exchanges. Titled by its opener.
class ExchangeFormViewController : public BaseViewController {
    Q_OBJECT

public:
    const JiangPingModel& model() const { return model_; }
    void setModel(const JiangPingModel& model) { model_ = model; }

private:
    JiangPingModel model_;
};
