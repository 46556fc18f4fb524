#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of phone credit: the bound phone number, which is checked but not sent.
class PhoneNumViewController : public ExchangeFormViewController {
    Q_OBJECT

protected:
    std::vector<Row> rows() const override;
    std::optional<QString> check() const override;
    RequestParams exchangeParams() const override;
    Channel channel() const override;
    QString changeMessage() const override;
};
