/*
 * Builds the desktop log-in confirmation screen in code and sends the member's answer for the
 * scanned code. loadView lays out the views and wires each button to its handler, and viewDidLoad
 * then adds the red colours and rounding. Both answer buttons lead into sendLoginScanAction, which
 * sends the action with the code and then either closes the screen or shows the server's refusal.
 */
#include "account/ScanToLoginVC.h"

#include "common/widgets/AppColors.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kCornerRadius = 4;
constexpr double kSideMargin = 30;
constexpr double kButtonHeight = 44;
constexpr ui::Color kTextGrey = ui::Color::rgb(102, 102, 102);
} // namespace

// Every frame sits a fixed number of points from the top, and its width comes from the screen: on
// a 375-point screen the picture sits at x 137.5, and the title, hint and answer buttons span 315
// points between 30-point margins.
void ScanToLoginVC::loadView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double w = screen.width();
    auto* root = new ui::View(fullScreenFrame());
    root->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                              ui::AutoresizingMask::FlexibleHeight);
    root->setBackgroundColor(ui::Color::whiteColor());

    btn_Close_ = new ui::Button({10, 25, 60, 30});
    btn_Close_->setTitle(QStringLiteral("关闭"));
    btn_Close_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    btn_Close_->addTarget([this] { onClickedClose(); }, ui::ControlEvent::TouchUpInside);
    root->addSubview(btn_Close_);

    auto* picture = new ui::ImageView({(w - 100) / 2, 120, 100, 100});
    picture->setImage(ui::Image::imageNamed(QStringLiteral("SurveyForComputer")));
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    root->addSubview(picture);

    auto* title = new ui::Label({kSideMargin, 235, w - 2 * kSideMargin, 24});
    title->setText(QStringLiteral("网页版登录确认"));
    title->setFont(ui::Font::boldSystemFontOfSize(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(title);

    auto* hint = new ui::Label({kSideMargin, 265, w - 2 * kSideMargin, 40});
    hint->setText(QStringLiteral("电脑上的网站正在请求登录你的账号，请确认是你本人操作"));
    hint->setFont(ui::Font::systemFontOfSize(13));
    hint->setTextColor(kTextGrey);
    // Zero lines lets the hint wrap instead of being cut to one line.
    hint->setNumberOfLines(0);
    hint->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(hint);

    btn_LoginSure_ = new ui::Button({kSideMargin, 360, w - 2 * kSideMargin, kButtonHeight});
    btn_LoginSure_->setTitle(QStringLiteral("确认登录"));
    btn_LoginSure_->setTitleColor(ui::Color::whiteColor());
    btn_LoginSure_->addTarget([this] { onClickedLogin(); }, ui::ControlEvent::TouchUpInside);
    root->addSubview(btn_LoginSure_);

    btn_LoginCancel_ = new ui::Button({kSideMargin, 420, w - 2 * kSideMargin, kButtonHeight});
    btn_LoginCancel_->setTitle(QStringLiteral("取消登录"));
    btn_LoginCancel_->setTitleColor(kTextGrey);
    btn_LoginCancel_->addTarget([this] { onClickedcancelLogin(); },
                                ui::ControlEvent::TouchUpInside);
    root->addSubview(btn_LoginCancel_);

    setView(root);
}

void ScanToLoginVC::viewDidLoad() {
    // The base class's setup runs first; only then do the close title and the confirm background
    // take the app's red.
    BaseViewController::viewDidLoad();
    btn_Close_->setTitleColor(AppColors::red);
    btn_LoginSure_->setBackgroundColor(AppColors::red);
    btn_LoginSure_->setCornerRadius(kCornerRadius);
    // Clipping keeps the red background inside the rounded corners of radius 4.
    btn_LoginSure_->setClipsToBounds(true);
}

void ScanToLoginVC::onClickedClose() {
    dismissViewControllerAnimated(true);
}

void ScanToLoginVC::onClickedLogin() {
    sendLoginScanAction(QStringLiteral("qrLoginOk"));
}

void ScanToLoginVC::onClickedcancelLogin() {
    sendLoginScanAction(QStringLiteral("qrLoginCancel"));
}

void ScanToLoginVC::sendLoginScanAction(const QString& action) {
    // One answer at a time: a second tap waits for the first answer's outcome.
    if (!answerTap_.begin())
        return;
    // The guard travels with the request as its owner, which ties a later tap to this answer's
    // outcome; a failed transport is shown as a notice.
    PMHttpTool::send(
        {this, answerTap_}, PMHttpTool::Road::Overlay,
        RequestParams::member(action).add("code", scanCode_),
        {.success =
             [this](const ServerReply& reply) {
                 // Code 1 means the answer was accepted; any other code keeps the screen open and
                 // shows the server's refusal text, or the default failure text, in an alert.
                 if (reply.code == 1) {
                     answerTap_.hold(); // the screen closes: no second answer
                     dismissViewControllerAnimated(true);
                     return;
                 }
                 (new ui::AlertView(QStringLiteral("警告"),
                                    reply.refusalText(QStringLiteral("电脑端登录确认失败")), this,
                                    QStringLiteral("确认")))
                     ->show();
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}
