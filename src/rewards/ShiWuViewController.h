#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of goods sent by post: name, postal address and the bound phone number.
class ShiWuViewController : public ExchangeFormViewController {
    Q_OBJECT

protected:
    std::vector<Row> rows() const override;
    std::optional<QString> check() const override;
    RequestParams exchangeParams() const override;
    Channel channel() const override;
    QString changeMessage() const override;
};
