#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of a gift sent by e-mail: the bound address, checked but not sent.
class LipingViewController : public ExchangeFormViewController {
    Q_OBJECT

protected:
    std::vector<Row> rows() const override;
    std::optional<QString> check() const override;
    RequestParams exchangeParams() const override;
    Channel channel() const override;
    QString changeMessage() const override;
};
