#pragma once

#include "platform/services/CodeScanner.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QImage>
#include <QPointer>
#include <vector>

class SHBQRView;

class SHBQRViewDelegate {
public:
    virtual ~SHBQRViewDelegate() = default;
    // A code was read inside the scan window: its text.
    virtual void qrViewScanResult(SHBQRView* view, const QString& text) = 0;
};

// The camera view of the code scanner: the camera's picture filling the view (black without a
// camera), a 200 x 200 scan window in the middle with grey masks around it and a line sweeping
// down it every 2 s. It scans from its creation until stopScan: each camera frame is read only
// inside the window (the rect of interest) and the first code found goes to the delegate.
class SHBQRView : public ui::View {
    Q_OBJECT

public:
    explicit SHBQRView(const ui::Rect& frame);
    ~SHBQRView() override;

    void stopScan();
    bool isScanning() const { return scanning_; }
    void setDelegate(SHBQRViewDelegate* delegate) { delegate_ = delegate; }

    ui::Rect scanViewFrame() const { return scanViewFrame_; }
    // The scan window as the camera's rect of interest: fractions of the camera picture, whose
    // axes lie exchanged against the portrait view (x and y swapped).
    ui::Rect rectOfInterestByScanViewRect(const ui::Rect& rect) const;

    ui::ImageView* scanView() const { return scanView_; }
    ui::ImageView* lineView() const { return lineView_; }
    const std::vector<ui::View*>& masks() const { return masks_; }

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override;

private:
    void initView();
    void setOverView();
    void loopDrawLine();
    void captureOutput(const QImage& frame);
    // Where the frame lies when it fills the view (aspect fill, centred).
    QRectF previewRect(const QSizeF& frameSize) const;
    // The rect of interest as fractions of the frame's own width and height.
    QRectF regionOfFrame(const QSizeF& frameSize) const;

    ui::WeakDelegate<SHBQRViewDelegate> delegate_;
    ui::Rect scanViewFrame_;
    ui::Rect rectOfInterest_;
    QPointer<ui::ImageView> scanView_;
    QPointer<ui::ImageView> lineView_;
    std::vector<ui::View*> masks_;
    svc::CodeScanner scanner_;
    QImage preview_;
    bool scanning_ = false;
};
