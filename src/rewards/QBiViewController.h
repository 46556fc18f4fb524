#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of Q coins: the QQ number (sent) and the bound e-mail address (checked).
class QBiViewController : public ExchangeFormViewController {
    Q_OBJECT

protected:
    std::vector<Row> rows() const override;
    std::optional<QString> check() const override;
    RequestParams exchangeParams() const override;
    Channel channel() const override;
    QString changeMessage() const override;
};
