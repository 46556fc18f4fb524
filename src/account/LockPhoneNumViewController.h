#pragma once

#include "account/CodeBindingViewController.h"

// Binds a mobile number to the member or replaces the bound one ("sendCode" with the method
// "changeMobile", then "bindMobile"). The opener sets whether a number is bound (and which),
// the title and optionally `myBlock`, then pushes it.
class LockPhoneNumViewController : public CodeBindingViewController {
    Q_OBJECT

public:
    static constexpr int MaxLength = 11;

    LockPhoneNumViewController();

    bool hasBindPhoneNum() const { return hasBoundValue_; }
    void setHasBindPhoneNum(bool has) { hasBoundValue_ = has; }
    QString bindedPhoneNum() const { return boundValue_; }
    void setBindedPhoneNum(const QString& number) { boundValue_ = number; }

    ui::TextField* phoneTextField() const { return valueTextField(); }
    ui::Label* bindedPhoneNumLabel() const { return boundValueLabel(); }

protected:
    RequestParams codeRequest(const QString& value) const override;
};
