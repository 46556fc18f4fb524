/*
 * Runs the first sign-up step: a phone number plus the characters drawn by a picture-code view.
 * The picture code is checked on the device, case-insensitively, when return is pressed or the
 * background is tapped. A match enables the "获取短信验证码" button. That button validates the number,
 * draws a new picture, sends "sendCode" for sign-up and disables itself. A successful reply pushes
 * the SMS-code screen and stores the code only after constructing that screen, because its
 * constructor starts a new chain.
 */
#include "account/RequestPhoneAuthVC.h"

#include "account/RegisterViewController.h"
#include "account/SignUpSteps.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "platform/kit/PictureCodeView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QRegularExpression>

namespace {

constexpr double kRowHeight = 55;
constexpr double kCodeViewWidth = 105;
// Centres the 37-point picture code in the 55-point picture row: 127 + (55 − 37) / 2 = 136.
constexpr double kCodeViewTop = 136;
constexpr double kCodeViewHeight = 37;
constexpr double kPictureRowTop = 127;
constexpr double kGap = 15;
constexpr double kButtonRadius = 4;
constexpr double kShake = 20;
constexpr double kShakeSeconds = 0.25;

// One shake of the view along x: drawn -20, 20, -20 points off its place, then at it again.
void shake(ui::View* view) {
    // Three offsets over a quarter second make one shake, and the view ends back at its place.
    ui::Animation::animateTranslationX(view, {-kShake, kShake, -kShake}, kShakeSeconds);
}

} // namespace

RequestPhoneAuthVC::RequestPhoneAuthVC() {
    // This screen's own chain is started on construction, and the next screen starts another.
    SignUpSteps::startNewChain();
}

bool RequestPhoneAuthVC::isValidateMobile(const QString& text) {
    // Accepts exactly 11 digits beginning with 13x, 15x other than 154, 17x other than 174, or
    // 18x. For example, "13812345678" passes, while "15412345678" and "14712345678" fail. The
    // expression is compiled once and shared.
    static const QRegularExpression rule(
        QStringLiteral("^((13[0-9])|(17[0-35-9])|(15[0-35-9])|(18[0-9]))[0-9]{8}$"));
    return rule.match(text).hasMatch();
}

void RequestPhoneAuthVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    view()->addTapGestureRecognizer([this] { handleTapBackGround(); });
    const double W = ui::Screen::mainScreen().bounds().width();

    auto* hint = new ui::Label({15, 20, W - 30, 20});
    hint->setText(QStringLiteral("请输入手机号码和右侧图片中的字符"));
    hint->setTextColor(ui::Color::grayColor());
    hint->setFont(ui::Font::systemFontOfSize(13));
    view()->addSubview(hint);

    // The phone row ends kGap above the picture row: 127 − 15 − 55 puts it at y 57.
    auto* phoneRow = new CommenInputView({0, kPictureRowTop - kGap - kRowHeight, W, kRowHeight});
    phoneRow->setPlaceHolder(QStringLiteral("请输入手机号码"));
    phoneNummberTextfield_ = phoneRow->textField();
    view()->addSubview(phoneRow);

    auto* pictureRow = new CommenInputView({0, kPictureRowTop, W, kRowHeight});
    pictureRow->setPlaceHolder(QStringLiteral("请输入图片验证码"));
    pictureNummberCheckTextfiled_ = pictureRow->textField();
    pictureNummberCheckTextfiled_->setReturnKeyType(ui::ReturnKeyType::Done);
    pictureNummberCheckTextfiled_->setDelegate(this);
    view()->addSubview(pictureRow);

    auto* codeView = new kit::PictureCodeView(
        {W - kCodeViewWidth, kCodeViewTop, kCodeViewWidth, kCodeViewHeight});
    view()->addSubview(codeView);
    codeView1_ = codeView;

    auto* next = new ui::Button({15, pictureRow->frame().maxY() + kGap, W - 30, kRowHeight});
    next->setTitle(QStringLiteral("获取短信验证码"));
    next->setTitleColor(ui::Color::whiteColor());
    next->setCornerRadius(kButtonRadius);
    next->setClipsToBounds(true);
    next->addTarget([this] { onClickedNextStep(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(next);
    btn_NextStep_ = next;
    // The button starts gray and untouchable until a picture code matches.
    setNextStepEnabled(false);

    auto* haveAccount = new ui::Button({0, next->frame().maxY() + 10, 200, 44});
    haveAccount->setCenter({W / 2, haveAccount->center().y});
    haveAccount->setTitle(QStringLiteral("已有账号直接登录"));
    haveAccount->setTitleColor(AppColors::red);
    haveAccount->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    haveAccount->addTarget([this] { onClickedHaveAccount(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(haveAccount);
}

void RequestPhoneAuthVC::setNextStepEnabled(bool enabled) {
    // The button is controlled by colour and user interaction, not the enabled state, so its title
    // styling does not change.
    btn_NextStep_->setBackgroundColor(enabled ? ui::Color::redColor()
                                              : ui::Color::lightGrayColor());
    btn_NextStep_->setUserInteractionEnabled(enabled);
}

bool RequestPhoneAuthVC::checkPictureCode() {
    // Editing ends first so the typed text is final before the comparison. For example, "aB3d"
    // matches a drawn "AB3D". A mismatch does not turn off a button that an earlier match enabled.
    view()->endEditing(true);
    const bool equal = pictureNummberCheckTextfiled_->text().compare(codeView1_->changeString(),
                                                                     Qt::CaseInsensitive) == 0;
    if (equal)
        setNextStepEnabled(true);
    return equal;
}

bool RequestPhoneAuthVC::textFieldShouldReturn(ui::TextField*) {
    // Return always closes the keyboard. Only a mismatch shakes both the picture and the field.
    if (!checkPictureCode()) {
        shake(codeView1_);
        shake(pictureNummberCheckTextfiled_);
    }
    return true;
}

void RequestPhoneAuthVC::handleTapBackGround() {
    // A background tap checks the code silently, with no shake on a mismatch.
    checkPictureCode();
}

void RequestPhoneAuthVC::onClickedNextStep() {
    view()->endEditing(true);
    const QString trimmed = RequestJiaMi::getTrimText(phoneNummberTextfield_->text());
    if (trimmed.isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入手机号码"));
        return;
    }
    if (!isValidateMobile(trimmed)) {
        showAlert(QStringLiteral("警告"), QStringLiteral("手机号码格式错误"));
        return;
    }
    // A new picture is drawn and the button disabled on every valid tap, so a second request needs
    // the new picture's characters typed.
    codeView1_->changeCode();
    postStartGetVCode();
    setNextStepEnabled(false);
}

void RequestPhoneAuthVC::postStartGetVCode() {
    const QString mobile = phoneNummberTextfield_->text();
    // Passes only this screen as owner, with no tap guard; the disabled button is what stops
    // repeated sends.
    PMHttpTool::send(this, PMHttpTool::Road::OwnClient,
                     SignUpSteps::sendCode(mobile, QStringLiteral("signup")),
                     {.success = [this, mobile](const ServerReply& reply) {
                         // On refusal the member is sent back to the number field. The button
                         // stays off until a fresh picture code matches.
                         if (!SignUpSteps::sentCode(reply)) {
                             showAlert(QStringLiteral("警告"),
                                       reply.refusalText(QStringLiteral("验证码发送失败")));
                             phoneNummberTextfield_->becomeFirstResponder();
                             return;
                         }
                         // The code step starts a new chain when it is made: the code is kept after
                         // that.
                         auto next = std::make_shared<RegisterViewController>();
                         SignUpSteps::keepSentCode(reply, mobile);
                         next->setTitle(QStringLiteral("注册账号"));
                         // The SMS-code screen is pushed only when this screen sits in a
                         // navigation controller.
                         if (auto* nav = navigationController())
                             nav->pushViewController(next, true);
                     }});
}

void RequestPhoneAuthVC::onClickedHaveAccount() {
    // Goes back one screen, unlike the code step's link, which pops to the root.
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
