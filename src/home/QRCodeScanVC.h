#pragma once

#include "common/BaseViewController.h"
#include "platform/ui/WeakDelegate.h"

class QRCodeScanVCDelegate {
public:
    virtual ~QRCodeScanVCDelegate() = default;
    // Called once with the scanned text; the delegate pops the scanner.
    virtual void scanerDidfinishGetCode(const QString& /*code*/) {}
};

// The code scanner. Minimal screen until the camera screen lands: its title and its delegate.
class QRCodeScanVC : public BaseViewController {
    Q_OBJECT

public:
    QRCodeScanVC() = default;

    QRCodeScanVCDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QRCodeScanVCDelegate* delegate) { delegate_ = delegate; }

private:
    ui::WeakDelegate<QRCodeScanVCDelegate> delegate_;
};
