#pragma once

#include "account/CodeBindingViewController.h"

// Binds an e-mail address to the member ("sendEmailCode", then "bindEmail"). The opener sets
// whether an address is bound (and which), the title and optionally `myBlock`, then pushes it.
class LockEmailViewController : public CodeBindingViewController {
    Q_OBJECT

public:
    LockEmailViewController();

    bool hasBindEmail() const { return hasBoundValue_; }
    void setHasBindEmail(bool has) { hasBoundValue_ = has; }
    QString bindedEmail() const { return boundValue_; }
    void setBindedEmail(const QString& address) { boundValue_ = address; }

    ui::TextField* emailTextField() const { return valueTextField(); }
    ui::Label* bindedEmailLabel() const { return boundValueLabel(); }

    // The screen's own address rule: letters, digits and ._%+- before the "@", a host, and a
    // top-level name of 2 to 4 letters, matched as a whole.
    static bool isValidateEmail(const QString& text);

protected:
    RequestParams codeRequest(const QString& value) const override;
};
