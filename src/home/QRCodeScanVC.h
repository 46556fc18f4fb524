#pragma once

#include "common/screens/BaseViewController.h"
#include "home/SHBQRView.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

class QRCodeScanVCDelegate {
public:
    virtual ~QRCodeScanVCDelegate() = default;
    // Called once with the scanned text; the delegate pops the scanner.
    virtual void scanerDidfinishGetCode(const QString& /*code*/) {}
};

// The code scanner: the camera view over the whole screen (under the navigation bar too, so the
// scan window is centred on the screen). The first code read stops the scan and goes to the
// delegate, exactly once; the scanner never closes itself.
class QRCodeScanVC : public BaseViewController, public SHBQRViewDelegate {
    Q_OBJECT

public:
    QRCodeScanVC() = default;

    QRCodeScanVCDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QRCodeScanVCDelegate* delegate) { delegate_ = delegate; }
    SHBQRView* qrView() const { return qrView_; }

    void qrViewScanResult(SHBQRView* view, const QString& text) override;

protected:
    void viewDidLoad() override;

private:
    ui::WeakDelegate<QRCodeScanVCDelegate> delegate_;
    QPointer<SHBQRView> qrView_;
    bool reported_ = false;
};
