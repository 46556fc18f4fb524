#pragma once

#include "rewards/ExchangeFormViewController.h"

// The exchange form of Alipay cash: name and Alipay account; with ShowIDCard also the
// identity-card number, checked against the stored birthday and gender.
class ZhiFuBaoViewController : public ExchangeFormViewController {
    Q_OBJECT

public:
    bool ShowIDCard() const { return showIDCard_; }
    void setShowIDCard(bool show) { showIDCard_ = show; }
    // The birthday ("yyyy-MM-dd") and gender letter ("M" odd, "F" even) an 18-character
    // identity-card number gives.
    static QString birthdayOf(const QString& idCard);
    static QString genderOf(const QString& idCard);

protected:
    std::vector<Row> rows() const override;
    std::optional<QString> check() const override;
    RequestParams exchangeParams() const override;
    Channel channel() const override;
    QString changeMessage() const override { return {}; }

private:
    bool showIDCard_ = false;
};
