#pragma once

#include "common/BaseViewController.h"

#include <functional>

// Binding the member's e-mail address. Minimal screen until the account area lands: its title
// and what the opener sets.
class LockEmailViewController : public BaseViewController {
    Q_OBJECT

public:
    LockEmailViewController() = default;

    bool hasBindEmail() const { return hasBindEmail_; }
    void setHasBindEmail(bool has) { hasBindEmail_ = has; }
    QString bindedEmail() const { return bindedEmail_; }
    void setBindedEmail(const QString& email) { bindedEmail_ = email; }

    // Receives the newly bound address.
    std::function<void(const QString&)> myBlock;

private:
    bool hasBindEmail_ = false;
    QString bindedEmail_;
};
