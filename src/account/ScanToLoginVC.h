#pragma once

#include "common/BaseViewController.h"

// Confirming a desktop log-in whose code the member scanned. Minimal screen until the account
// area lands: it keeps the scanned code.
class ScanToLoginVC : public BaseViewController {
    Q_OBJECT

public:
    ScanToLoginVC() = default;

    QString scanCode() const { return scanCode_; }
    void setScanCode(const QString& code) { scanCode_ = code; }

private:
    QString scanCode_;
};
