/*
 * Runs the SMS-code step for sign-up and for password reset. viewDidLoad reads IsForgerPW and
 * IsRootVC, so both must be set before the view loads. They decide whether the agreement line,
 * gift line and log-in link show, and where "下一步" sits. The send-code button validates the number,
 * and postStartGetVCode asks for a code. A successful reply stores the code and starts a repeating
 * timer, which drives timeMethod until the countdown reaches zero and setReady restores the
 * button. Each edit of the code field compares it with the stored code; a match enables "下一步",
 * which pushes the password step in the same mode.
 */
#include "account/RegisterViewController.h"

#include "account/Cus_AgreementVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/SignUpSteps.h"
#include "common/records/NSStringPredicate.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/UIImageExtension.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRowHeight = 55;
constexpr double kGap = 15;
constexpr double kSendCodeWidth = 120;
constexpr double kAgreementWidth = 200;
constexpr double kLinkHeight = 44;
// Below the opaque bars the view is shorter than the screen.
constexpr double kGiftBottomGap = 65 + AppLook::barsHeight;
// At least the box's height; taller when the label's line (10 points down) reaches further: a
// widget clips what it holds.
constexpr double kGiftHeight = 25;
// The label sits 10 points down inside the gift container, so the container's height is derived
// from this offset below.
constexpr double kGiftTextTop = 10;
constexpr double kGiftTextHeight = 15;
const QString kSendCodeTitle = QStringLiteral("发送验证码");
const QString kAgreementText = QStringLiteral("注册即同意《朗卡用户协议》");
// Covers the six characters between the brackets of kAgreementText, starting at index 6, so only
// the agreement's name is underlined.
constexpr ui::Range kAgreementName{6, 6};

} // namespace

// The record's number, code, nickname and picture are cleared here. A caller that already holds a
// sent code must store it after constructing this screen.
RegisterViewController::RegisterViewController() {
    SignUpSteps::startNewChain();
}

void RegisterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    view()->addTapGestureRecognizer([this] { tapClick(); });
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double W = screen.width();

    auto* phoneRow = new CommenInputView({0, kGap, W, kRowHeight});
    phoneRow->setPlaceHolder(QStringLiteral("请输入手机号码"));
    phoneNumTextField_ = phoneRow->textField();
    view()->addSubview(phoneRow);

    auto* codeRow = new CommenInputView({0, phoneRow->frame().maxY() + kGap, W, kRowHeight});
    codeRow->setPlaceHolder(QStringLiteral("请输入短信验证码"));
    codeNumTextField_ = codeRow->textField();
    // The delegate's textFieldShouldReturn returns true for the code field.
    codeNumTextField_->setDelegate(this);
    codeNumTextField_->addTarget([this] { textFieldDidChange(codeNumTextField_); },
                                 ui::ControlEvent::EditingChanged);
    view()->addSubview(codeRow);

    // The button sits inside the code row at y 0.5 with height kRowHeight - 1, which is 54 for a
    // 55-point row. This leaves half a point free at the top and bottom edges.
    auto* sendCode = new ui::Button({W - kSendCodeWidth, 0.5, kSendCodeWidth, kRowHeight - 1});
    sendCode->setTitle(kSendCodeTitle);
    sendCode->setTitleColor(ui::Color::whiteColor());
    sendCode->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    sendCode->setBackgroundImage(UIImageExtension::imageWithColor(AppColors::red));
    // The disabled state gets a gray image, so the countdown, which keeps the button disabled,
    // shows as gray.
    sendCode->setBackgroundImage(UIImageExtension::imageWithColor(ui::Color::lightGrayColor()),
                                 ui::ControlState::Disabled);
    sendCode->addTarget([this] { onClickedSendCode(); }, ui::ControlEvent::TouchUpInside);
    codeRow->addSubview(sendCode);
    sendCodeBtn_ = sendCode;

    auto* agreement = new ui::Label({0, codeRow->frame().maxY() + kGap, kAgreementWidth, 15});
    agreement->setCenter({W / 2, agreement->center().y});
    ui::AttributedString text(kAgreementText);
    text.addUnderline(kAgreementName);
    agreement->setAttributedText(text);
    agreement->setTextColor(ui::Color::lightGrayColor());
    agreement->setFont(ui::Font::systemFontOfSize(12));
    agreement->setTextAlignment(ui::TextAlignment::Center);
    agreement->setUserInteractionEnabled(true);
    agreement->addTapGestureRecognizer([this] { onClickedAggreement(); });
    agreement->setHidden(IsForgerPW);
    view()->addSubview(agreement);
    agreementLine_ = agreement;

    // Worked positions: the code row ends at 15 + 55 + 15 + 55 = 140. In reset mode the agreement
    // is hidden, so "下一步" goes to 155. In sign-up mode the 15-point agreement spans 155 to 170, so
    // "下一步" goes to 185.
    const double nextY = (IsForgerPW ? codeRow->frame().maxY() : agreement->frame().maxY()) + kGap;
    auto* next =
        SignUpSteps::makeStepButton({15, nextY, W - 30, kRowHeight}, QStringLiteral("下一步"));
    next->addTarget([this] { onClickedNextStep(); }, ui::ControlEvent::TouchUpInside);
    next->setEnabled(false);
    view()->addSubview(next);
    nextStepBtn_ = next;

    auto* login = new ui::Button({0, next->frame().maxY() + 10, 200, kLinkHeight});
    login->setCenter({W / 2, login->center().y});
    login->setTitle(QStringLiteral("已有账号直接登录"));
    login->setTitleColor(AppColors::red);
    login->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    login->addTarget([this] { onClickedBackToLastLevel(); }, ui::ControlEvent::TouchUpInside);
    login->setHidden(IsRootVC);
    view()->addSubview(login);
    loginLink_ = login;

    auto* giftText = new ui::Label({0, kGiftTextTop, 240, kGiftTextHeight});
    giftText->setText(QStringLiteral("立即注册，马上获得价值2元问卷"));
    giftText->setTextColor(ui::Color::lightGrayColor());
    giftText->setFont(ui::Font::systemFontOfSize(14));
    giftText->setTextAlignment(ui::TextAlignment::Right);
    // The label's line is never taken as less than its 15-point frame height, even when the fitted
    // height comes out smaller.
    const double line = std::max(kGiftTextHeight, giftText->sizeThatFits({0, 0}).height);
    // If the text fits in 17 points, ceil(10 + (15 + 17) / 2) = 26, which beats the 25 minimum. If
    // it fits in 15 points, the result is 10 + 15 = 25, the box's own height.
    const double giftHeight =
        std::max(kGiftHeight, std::ceil(kGiftTextTop + (kGiftTextHeight + line) / 2));
    auto* gift = new ui::View({0, screen.height() - kGiftBottomGap, 300, giftHeight});
    gift->setCenter({W / 2, gift->center().y});
    gift->setBackgroundColor(ui::Color::clearColor());
    gift->addSubview(giftText);
    // The box goes 5 points right of the label's end at 240, so at x 245, inside the 300-point
    // container.
    auto* giftBox = new ui::ImageView({giftText->frame().maxX() + 5, 0, 23, 25});
    giftBox->setImage(ui::Image::imageNamed(QStringLiteral("Register_GiftBox")));
    gift->addSubview(giftBox);
    gift->setHidden(IsForgerPW);
    view()->addSubview(gift);
    giftLine_ = gift;
}

void RegisterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setTintColor(AppColors::red);
}

void RegisterViewController::onClickedSendCode() {
    // While a "sendCode" is in flight, further taps are ignored rather than queued.
    if (codeTap_.busy())
        return; // "sendCode" is under way
    // An empty number after trimming gets a prompt. A number failing the mobile rule gets a
    // warning. Neither case sends a request.
    const QString trimmed = RequestJiaMi::getTrimText(phoneNumTextField_->text());
    if (trimmed.isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入手机号码"));
        return;
    }
    if (!NSStringPredicate::isValidateMobile(trimmed)) {
        showAlert(QStringLiteral("警告"), QStringLiteral("手机号码格式错误"));
        return;
    }
    // The button is disabled before the request. Refusal and transport failure re-enable it, while
    // success leaves it disabled for the countdown.
    sendCodeBtn_->setEnabled(false);
    postStartGetVCode();
}

void RegisterViewController::postStartGetVCode() {
    const QString mobile = phoneNumTextField_->text();
    PMHttpTool::send(
        {this, codeTap_}, PMHttpTool::Road::OwnClient,
        SignUpSteps::sendCode(mobile,
                              IsForgerPW ? QStringLiteral("forget") : QStringLiteral("signup")),
        {.success =
             [this, mobile](const ServerReply& reply) {
                 // On refusal the button is freed and the alert shows the server's text or the
                 // fallback.
                 if (!SignUpSteps::sentCode(reply)) {
                     sendCodeBtn_->setEnabled(true);
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("验证码发送失败")));
                     return;
                 }
                 // Stores the reply's code and this number in the sign-up record.
                 // textFieldDidChange compares against that stored code.
                 SignUpSteps::keepSentCode(reply, mobile);
                 // timeMethod never stops the timer at zero, so the timer is still valid on any
                 // later send. For example, the first code waits 100 ticks of 0.9 s (about 90 s),
                 // and every later code waits 10 ticks (about 9 s).
                 secondCounter = FirstCountdown;
                 if (timer && timer->isValid()) {
                     timer->invalidate();
                     secondCounter = LaterCountdown;
                 }
                 // The old timer is invalidated and released before the new one is scheduled, so
                 // only one timer ever ticks.
                 if (timer)
                     timer->deleteLater();
                 timer =
                     ns::Timer::scheduledTimer(TickSeconds, true, this, [this] { timeMethod(); });
                 codeNumTextField_->becomeFirstResponder();
                 showAlert(QStringLiteral("恭喜"), reply.txt);
             },
         .onTransportFailed = [this](const ns::HttpError&) { sendCodeBtn_->setEnabled(true); }});
}

// Each tick above zero keeps the button disabled and counts down, and the title shows what
// remains. The timer keeps firing at zero, and each such tick calls setReady again unless a
// request is in flight. For example, a tick at 1 goes to 0, and setReady replaces the "(0)" title
// in the same call.
void RegisterViewController::timeMethod() {
    if (secondCounter > 0) {
        sendCodeBtn_->setEnabled(false);
        --secondCounter;
    }
    sendCodeBtn_->setTitle(QStringLiteral("重新发送(%1)").arg(secondCounter));
    if (secondCounter == 0 && !codeTap_.busy())
        setReady();
}

void RegisterViewController::setReady() {
    sendCodeBtn_->setTitle(kSendCodeTitle);
    sendCodeBtn_->setEnabled(true);
    // Sets a background colour on top of the state images set in viewDidLoad.
    sendCodeBtn_->setBackgroundColor(AppColors::red);
}

void RegisterViewController::textFieldDidChange(ui::TextField* textField) {
    if (textField != codeNumTextField_)
        return;
    // With no code sent yet, DuanXin is empty and no text enables the button.
    const auto& code = RegisterManager::shareManager().DuanXin;
    // Only an exact match enables the button, and the keyboard closes. A later edit does not
    // disable it again.
    if (code && textField->text() == *code) {
        nextStepBtn_->setEnabled(true);
        view()->endEditing(true);
    }
}

void RegisterViewController::onClickedNextStep() {
    auto next = std::make_shared<RegisterPasswordVC>();
    // The password step sends "resetPassword" or "signup" according to this flag.
    next->IsForgerPW = IsForgerPW;
    next->setTitle(IsForgerPW ? QStringLiteral("输入新密码") : QStringLiteral("注册"));
    if (auto* nav = navigationController())
        nav->pushViewController(next, true);
}

void RegisterViewController::onClickedAggreement() {
    auto agreement = std::make_shared<Cus_AgreementVC>();
    agreement->setTitle(QStringLiteral("朗卡用户协议"));
    if (auto* nav = navigationController())
        nav->pushViewController(agreement, true);
}

// Returns to the root of the navigation stack, not just one screen back.
void RegisterViewController::onClickedBackToLastLevel() {
    if (auto* nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

// As the root of a navigation controller presented for it, this screen has nothing to pop, so back
// dismisses the whole presented controller.
void RegisterViewController::onClickedLeftBack() {
    if (!IsRootVC) {
        BaseViewController::onClickedLeftBack();
        return;
    }
    if (auto* nav = navigationController())
        nav->dismissViewControllerAnimated(true);
}
