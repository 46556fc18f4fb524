#pragma once

#include "common/BaseViewController.h"

#include <functional>

// Binding or replacing the member's phone number. Minimal screen until the account area lands:
// its title and what the opener sets.
class LockPhoneNumViewController : public BaseViewController {
    Q_OBJECT

public:
    LockPhoneNumViewController() = default;

    bool hasBindPhoneNum() const { return hasBindPhoneNum_; }
    void setHasBindPhoneNum(bool has) { hasBindPhoneNum_ = has; }
    QString bindedPhoneNum() const { return bindedPhoneNum_; }
    void setBindedPhoneNum(const QString& number) { bindedPhoneNum_ = number; }

    // Receives the newly bound number.
    std::function<void(const QString&)> myBlock;

private:
    bool hasBindPhoneNum_ = false;
    QString bindedPhoneNum_;
};
