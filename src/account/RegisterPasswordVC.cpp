/*
 * Takes the new password twice and enables "下一步" only while passwordsAgree holds. The tap then
 * sends "signup", or "resetPassword" in reset mode, with the number and SMS code kept in the
 * RegisterManager record. A reply that logs the member in goes to MemberLogIn::complete with the
 * road built by logInRoad. In sign-up mode that road's meanwhile step pushes the nickname screen
 * and hands it the continuation, so the chain closes only after the member is named. nextTap_
 * blocks a second request while one runs, and the settled handler decides whether the button takes
 * taps again.
 */
#include "account/RegisterPasswordVC.h"

#include "account/MemberLogIn.h"
#include "account/RegisterNickNameVC.h"
#include "account/SignUpSteps.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/NSStringExtension.h"
#include "net/PMHttpTool.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {
constexpr double kRowHeight = 55;
constexpr double kGap = 15;
} // namespace

// Sizes are counted in QString UTF-16 units. For example, "abc123" typed twice agrees. "abc12"
// twice fails on length, and "abc123" against "abc124" fails on equality.
bool RegisterPasswordVC::passwordsAgree(const QString& password, const QString& again) {
    return password == again && password.size() >= MinLength && password.size() <= MaxLength;
}

void RegisterPasswordVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    view()->addTapGestureRecognizer([this] { tapClick(); });
    const double W = ui::Screen::mainScreen().bounds().width();

    auto* passwordRow = new CommenInputView({0, kGap, W, kRowHeight});
    passwordRow->setPlaceHolder(QStringLiteral("请输入6-12位密码"));
    passwordTextField_ = passwordRow->textField();
    view()->addSubview(passwordRow);

    auto* againRow = new CommenInputView({0, passwordRow->frame().maxY() + kGap, W, kRowHeight});
    againRow->setPlaceHolder(QStringLiteral("请确认密码"));
    passwordAgainTextField_ = againRow->textField();
    view()->addSubview(againRow);

    // Both fields share one handler, and each lambda captures its own field so the handler knows
    // which text to cut.
    for (ui::TextField* field : {passwordTextField_.data(), passwordAgainTextField_.data()}) {
        field->setSecureTextEntry(true);
        field->addTarget([this, field] { textFieldDidChange(field); },
                         ui::ControlEvent::EditingChanged);
    }

    auto* next = SignUpSteps::makeStepButton(
        {15, againRow->frame().maxY() + kGap, W - 30, kRowHeight}, QStringLiteral("下一步"));
    // The button stays disabled until textFieldDidChange finds the two texts agreeing.
    next->setEnabled(false);
    next->addTarget([this] { postSignup(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(next);
    nextStepBtn_ = next;
}

void RegisterPasswordVC::textFieldDidChange(ui::TextField* textField) {
    // A longer text, such as a pasted 15 characters, is cut back to MaxLength before agreement is
    // checked again. The button is re-evaluated on every edit, so changing either field after a
    // match disables it again.
    if (textField && textField->text().size() > MaxLength)
        textField->setText(NSStringExtension::cutToLength(textField->text(), MaxLength));
    nextStepBtn_->setEnabled(
        passwordsAgree(passwordTextField_->text(), passwordAgainTextField_->text()));
}

void RegisterPasswordVC::postSignup() {
    const QString password = passwordTextField_->text();
    // The button may only be tapped while the two agree; the tap checks again all the same.
    if (!passwordsAgree(password, passwordAgainTextField_->text()) || !nextTap_.begin())
        return;
    // Editing ends and the button is disabled for the length of the request. The settled handler
    // below decides whether it comes back.
    view()->endEditing(true);
    nextStepBtn_->setEnabled(false);
    const auto& record = RegisterManager::shareManager();
    PMHttpTool::send(
        {this, nextTap_}, PMHttpTool::Road::OwnClient,
        RequestParams::device(IsForgerPW ? QStringLiteral("resetPassword")
                                         : QStringLiteral("signup"))
            .add(QStringLiteral("mobile"), record.phoneNum.value_or(QString()))
            .add(QStringLiteral("code"), record.DuanXin.value_or(QString()))
            .add(QStringLiteral("password"), password),
        {.success =
             [this](const ServerReply& reply) {
                 // When the reply does not log the member in, the alert shows the server's refusal
                 // text or the fallback. nextTap_ is not held, so settled re-enables the button
                 // for another try.
                 if (!MemberLogIn::logsIn(reply)) {
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(IsForgerPW ? QStringLiteral("重置密码失败")
                                                            : QStringLiteral("注册失败")));
                     return;
                 }
                 if (IsForgerPW)
                     nextTap_.hold(); // the chain closes: no second "resetPassword" meanwhile
                 // Hands this screen, the reply's data object and the road for this mode to the
                 // shared log-in completion.
                 MemberLogIn::complete(sharedAs<RegisterPasswordVC>(), reply.dataObject(),
                                       logInRoad());
             },
         // The button takes taps again (back from the next step, a new sign-up) unless the
         // chain closes.
         .settled =
             [this] {
                 if (nextStepBtn_)
                     nextStepBtn_->setEnabled(!nextTap_.busy());
             }});
}

MemberLogIn::Road RegisterPasswordVC::logInRoad() {
    MemberLogIn::Road road{
        // The member now counts as logged in with a number: an earlier member's social log-in
        // record must not drive the unbinding rule of the account page.
        .loginRecord = QStringLiteral("loginPhoneNum"),
        .closes = MemberLogIn::Road::Close::BeforeSummary,
        .close = [this] { SignUpSteps::closeChain(this); },
        // The chain has closed by then: the alert only tells.
        .warn = [this](const QString& text,
                       std::optional<int>) { showAlert(QStringLiteral("警告"), text); }};
    // A sign-up names the member first; the chain closes once the nickname step is done.
    if (!IsForgerPW)
        road.meanwhile = [this](std::function<void()> next) { toNextStep(std::move(next)); };
    return road;
}

// The nickname screen keeps `registered` and runs it once the nickname is accepted. The push
// happens only when this screen sits in a navigation controller.
void RegisterPasswordVC::toNextStep(std::function<void()> registered) {
    auto next = std::make_shared<RegisterNickNameVC>();
    next->setRegistered(std::move(registered));
    next->setTitle(QStringLiteral("注册"));
    if (auto* nav = navigationController())
        nav->pushViewController(next, true);
}
