/*
 * Builds the password change form and sends it. loadView lays out three stacked secure input rows
 * and a submit button under them. Only the new-password row is capped while typing, and its return
 * key moves to the confirmation row. Submit checks the lengths and the match on the device, then
 * posts "updatePassword". The TapGuard finishTap_ and the button's enabled state keep a second
 * request out, and after a save the guard stays held until the screen pops itself.
 */
#include "account/PasswordChangeVC.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/NSStringExtension.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kRowHeight = 55;
constexpr double kRowGap = 15;
constexpr double kButtonGap = 30;
constexpr double kButtonRadius = 5;
constexpr double kSavedNoticeMargin = 15;
constexpr double kSavedNoticeOffset = 80;
constexpr double kSavedNoticeSeconds = 0.5;
constexpr double kLeaveDelaySeconds = 1.5;

} // namespace

void PasswordChangeVC::loadView() {
    BaseScrollViewController::loadView();
    setupSubViews();
}

void PasswordChangeVC::viewDidLoad() {
    BaseScrollViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    view()->addTapGestureRecognizer([this] { tapClick(); });
}

void PasswordChangeVC::setupSubViews() {
    const double W = ui::Screen::mainScreen().bounds().width();
    struct Row {
        const char* title;
        const char* placeholder;
        QPointer<ui::TextField>* field;
    };
    const Row rows[] = {
        {"原密码", "输入原密码", &orignalPasswordTextField_},
        {"新密码", "输入新密码", &neuPasswordTextField_},
        {"再确认", "确认密码", &sureNewPassWordTextField_},
    };
    // Rows stack from y = 15: each row is 55 high with a 15 gap, so they start at 15, 85 and 155,
    // and the last ends at 210.
    double y = kRowGap;
    for (const Row& row : rows) {
        auto* input = new CommenInputView({0, y, W, kRowHeight});
        input->setLeftTitle(QString::fromUtf8(row.title));
        input->setPlaceHolder(QString::fromUtf8(row.placeholder));
        input->textField()->setSecureTextEntry(true);
        scrollView()->addSubview(input);
        *row.field = input->textField();
        y = input->frame().maxY() + kRowGap;
    }
    // Only the new-password field gets the tag, the delegate and the change target, so it alone is
    // cut while typing and its return key moves on.
    neuPasswordTextField_->setTag(NewPasswordTag);
    neuPasswordTextField_->setDelegate(this);
    neuPasswordTextField_->addTarget([this] { textFieldDidChange(neuPasswordTextField_); },
                                     ui::ControlEvent::EditingChanged);

    // With the rows above, the button's top is 210 + 30 = 240, 15 in from each side.
    auto* submit =
        new ui::Button({15, sureNewPassWordTextField_->superview()->frame().maxY() + kButtonGap,
                        W - 30, kRowHeight});
    submit->setTitle(QStringLiteral("提交"));
    submit->setTitleColor(ui::Color::whiteColor());
    submit->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
    submit->setBackgroundColor(AppColors::red);
    submit->setCornerRadius(kButtonRadius);
    submit->setClipsToBounds(true);
    submit->addTarget([this] { finishButtonClick(); }, ui::ControlEvent::TouchUpInside);
    scrollView()->addSubview(submit);
    finishButton_ = submit;
}

void PasswordChangeVC::textFieldDidChange(ui::TextField* textField) {
    // Typing or pasting past 12 characters, e.g. to 13, leaves the first 12 through cutToLength;
    // shorter text is left alone, and a field without the tag never changes.
    if (textField && textField->tag() == NewPasswordTag && textField->text().size() > MaxLength)
        textField->setText(NSStringExtension::cutToLength(textField->text(), MaxLength));
}

bool PasswordChangeVC::textFieldShouldReturn(ui::TextField*) {
    sureNewPassWordTextField_->becomeFirstResponder();
    return true;
}

void PasswordChangeVC::finishButtonClick() {
    tapClick();
    // Busy while "updatePassword" is out or after a save has held it: the tap then sends nothing.
    if (finishTap_.busy())
        return;
    auto lengthOk = [](const ui::TextField* field) {
        // Lengths are counted after getTrimText: 5 fails, 6 and 12 pass, 13 fails.
        const auto length = RequestJiaMi::getTrimText(field->text()).size();
        return length >= MinLength && length <= MaxLength;
    };
    if (!lengthOk(orignalPasswordTextField_) || !lengthOk(neuPasswordTextField_)) {
        showHint(QStringLiteral("密码长度6-12字符"));
        return;
    }
    // The match is on the raw texts, so the same password with different surrounding spaces is
    // refused here.
    if (sureNewPassWordTextField_->text() != neuPasswordTextField_->text()) {
        showHint(QStringLiteral("两次输入的密码不一致"));
        return;
    }
    postResetPasswordStart();
}

void PasswordChangeVC::postResetPasswordStart() {
    finishButton_->setEnabled(false);
    // Both texts as typed: the checks judged the trimmed lengths only.
    PMHttpTool::send(
        {this, finishTap_}, PMHttpTool::Road::Overlay,
        RequestParams::member(QStringLiteral("updatePassword"))
            .add(QStringLiteral("old_password"), orignalPasswordTextField_->text())
            .add(QStringLiteral("password"), neuPasswordTextField_->text()),
        {.success =
             [this](const ServerReply& reply) {
                 // Any code but 1 is a refusal: the server's text, or the default, shows in an
                 // alert with this screen as delegate, and the button comes back through settled.
                 if (reply.code != 1) {
                     auto* alert = new ui::AlertView(
                         QStringLiteral("警告"), reply.refusalText(QStringLiteral("修改密码失败")),
                         this, QStringLiteral("确认"));
                     alert->show();
                     return;
                 }
                 HUDNotice::showText(QStringLiteral("保存成功"), view(), kSavedNoticeMargin,
                                     kSavedNoticeOffset, kSavedNoticeSeconds);
                 finishTap_.hold(); // until the screen has left
                 // The pop waits 1.5 s so the saved notice can be seen; leftClick does nothing
                 // when the screen has no navigation controller.
                 ns::Dispatch::after(kLeaveDelaySeconds, this, [this] { leftClick(); });
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         // The button takes taps again unless the screen is leaving.
         .settled = [this] { finishButton_->setEnabled(!finishTap_.busy()); }});
}

void PasswordChangeVC::leftClick() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void PasswordChangeVC::showHint(const QString& message) {
    auto* alert = new ui::AlertView(QStringLiteral("提示"), message, this, QStringLiteral("确认"));
    alert->show();
}
