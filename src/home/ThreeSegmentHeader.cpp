/*
 * Builds the header of the questionnaire list: a three-segment control, a tips panel with a scan
 * button, and a hair line. A selection, whether tapped or set through setShowIndex, goes through
 * segIndxChange. That shows the tips only for PcSegment and passes the index to the delegate if
 * one is set. The scan button also reaches the delegate, read only when it is tapped.
 */
#include "home/ThreeSegmentHeader.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/SegmentHeaderControl.h"
#include "home/ScanButton.h"
#include "net/Deployment.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

namespace {

constexpr double kTipsGap = 10;
constexpr double kTipsHeight = 135;
constexpr double kTipsSideReserve = 50;
constexpr double kTipLineHeight = 20;
constexpr double kScanButtonY = 70;
constexpr double kScanButtonWidth = 60;
constexpr double kScanButtonHeight = 50;
constexpr double kSepLineY = 59.5;
constexpr double kHairLine = 0.5;

double screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

// Centres the label on the screen's width whatever its own width, so a 325-wide label on a 375
// screen starts at x 25.
ui::Label* tipLabel(ui::View* parent, const ui::Rect& frame, const QString& text, double size,
                    const ui::Color& color) {
    auto* label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setCenter({screenWidth() / 2, label->center().y});
    parent->addSubview(label);
    return label;
}

} // namespace

ThreeSegmentHeader::ThreeSegmentHeader(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    const double w = screenWidth();

    segementControl_ = SegmentHeaderControl::make(
        {QStringLiteral("手机问卷"), QStringLiteral("网页问卷"), QStringLiteral("历史问卷")}, w);
    // A user change reaches segClick, which reads the new index back from the control.
    segementControl_->addTarget([this] { segClick(); }, ui::ControlEvent::ValueChanged);
    addSubview(segementControl_);

    buildScanTips();

    // At y 59.5 with a 0.5 height, the line ends at 60; setSepLineY moves only its y.
    sepLineLabel_ = new ui::Label({0, kSepLineY, w, kHairLine});
    sepLineLabel_->setBackgroundColor(AppColors::hairLine);
    addSubview(sepLineLabel_);
}

void ThreeSegmentHeader::buildScanTips() {
    const double w = screenWidth();
    // The tips end with the header (views clip here); the scan button, their last part, ends
    // 15 points above.
    const double tipsY = segementControl_->frame().maxY() + kTipsGap;
    scanTipsView_ = new ui::View({0, tipsY, w, std::min(kTipsHeight, frame().height() - tipsY)});
    tipLabel(scanTipsView_, {0, 0, w - kTipsSideReserve, kTipLineHeight},
             QStringLiteral("以下问卷需要登录网站作答"), 17, ui::Color::blackColor());
    // As wide as the screen, as the line below it: the host is a setting of any length.
    tipLabel(scanTipsView_, {0, kTipLineHeight, w, kTipLineHeight},
             QStringLiteral("第一步：使用电脑访问:") + Deployment::desktopLoginHost(), 13,
             ui::Color::lightGrayColor());
    tipLabel(scanTipsView_, {0, 2 * kTipLineHeight, w, kTipLineHeight},
             QStringLiteral("第二步：点击“扫一扫”，扫描二维码登录网站作答"), 13,
             ui::Color::lightGrayColor());

    scanButton_ = new ScanButton({0, kScanButtonY, kScanButtonWidth, kScanButtonHeight});
    // Centred in the tips view, which is as wide as the screen: a 375 screen gives x 157.5.
    scanButton_->setCenter({w / 2, scanButton_->center().y});
    scanButton_->setTitle(QStringLiteral("扫一扫"));
    scanButton_->setImage(ui::Image::imageNamed(QStringLiteral("ScanBtn")));
    scanButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(11));
    scanButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    scanButton_->setBackgroundColor(AppColors::red);
    scanButton_->setCornerRadius(5);
    // The delegate is read at the tap: the owner sets it after the header is built.
    scanButton_->addTarget(
        [this] {
            if (auto* d = delegate())
                d->onCLickedScanToLogin();
        },
        ui::ControlEvent::TouchUpInside);
    scanTipsView_->addSubview(scanButton_);

    // Stays hidden until a selection of PcSegment shows it.
    scanTipsView_->setHidden(true);
    addSubview(scanTipsView_);
}

void ThreeSegmentHeader::setShowIndex(int index) {
    segementControl_->setSelectedSegmentIndex(index);
    // Called directly so the tips and the delegate follow a selection made in code.
    segIndxChange(index);
}

void ThreeSegmentHeader::setSepLineY(double y) {
    ui::Rect f = sepLineLabel_->frame();
    f.origin.y = y;
    sepLineLabel_->setFrame(f);
}

void ThreeSegmentHeader::segClick() {
    segIndxChange(segementControl_->selectedSegmentIndex());
}

void ThreeSegmentHeader::segIndxChange(int index) {
    // Every other index hides the tips; with no delegate, only the tips change.
    scanTipsView_->setHidden(index != PcSegment);
    if (auto* d = delegate())
        d->hasSelectedSegIndex(index);
}
