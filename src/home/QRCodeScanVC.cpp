/*
 * Sets up the scanner screen. viewDidLoad puts the camera view on it with this controller as the
 * view's delegate, and each scan result reaches qrViewScanResult.
 */
#include "home/QRCodeScanVC.h"

#include "common/widgets/AppLook.h"
#include "platform/ui/Screen.h"

namespace {
// The status and navigation bars the scanner view reaches under.
} // namespace

void QRCodeScanVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    qrView_ = new SHBQRView({0, -AppLook::barsHeight, screen.width(), screen.height()});
    qrView_->setDelegate(this);
    view()->addSubview(qrView_);
}

void QRCodeScanVC::qrViewScanResult(SHBQRView* view, const QString& text) {
    // Results after the first are dropped, even if the view keeps reporting them.
    if (reported_)
        return;
    reported_ = true;
    view->stopScan();
    if (auto* delegate = delegate_.get())
        delegate->scanerDidfinishGetCode(text);
}
