/*
 * A screen that binds one value to the account: the member types the value, asks for a
 * verification code, types that code and confirms. Every caption, rule, request action, stored key
 * and alert tag comes from the Kind given at construction, so the same code serves each kind of
 * value. The send button validates the value and asks for a code; the reply's code is kept in
 * sentCode_ and starts a countdown on the send label. The finish button checks the typed code
 * against sentCode_ and then posts the binding. On success it stores the value, hands it to
 * myBlock and pops the screen after a delay. Each request has its own TapGuard (codeTap_,
 * bindTap_), so a tap is ignored while that request is under way.
 */
#include "account/CodeBindingViewController.h"

#include "account/SignUpSteps.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/NSStringExtension.h"
#include "common/widgets/YXControl.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <QLoggingCategory>

// Category for the debug lines that log each request's outcome.
Q_LOGGING_CATEGORY(lcBinding, "pollmint.account.binding")

namespace {

constexpr double kSectionTop = 15;
constexpr double kBoundHeight = 50;
constexpr double kRowHeight = 44;
constexpr double kRowGap = 10;
constexpr double kSendCodeWidth = 100;
constexpr double kFinishGap = 30;
constexpr double kFinishHeight = 44;
constexpr double kButtonRadius = 5;
constexpr double kSavedNoticeMargin = 15;
constexpr double kSavedNoticeOffset = 100;
constexpr double kSavedNoticeSeconds = 1.0;
constexpr double kPopDelaySeconds = 1.5;
constexpr int kRestartTicks = 10; // a request while the timer still runs counts from here
constexpr ui::Color kSendCodeReady = ui::Color::rgb(255, 102, 102);

const QString kSendCodeText = QStringLiteral("发送验证码");

// Each field is one row high; the empty left view of leftWidth, always shown, pushes the typed
// text inward by that width.
ui::TextField* makeField(ui::View* section, double x, double width, double leftWidth,
                         const QString& placeholder) {
    auto* field = new ui::TextField({x, 0, width, kRowHeight});
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(15));
    field->setLeftView(YXControl::createImageViewFrame({0, 0, leftWidth, kRowHeight}, {}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    section->addSubview(field);
    return field;
}

} // namespace

// The Kind is moved in and read by every later step, so all of its fields must be filled before
// the screen is built.
CodeBindingViewController::CodeBindingViewController(Kind kind) : kind_(std::move(kind)) {}

void CodeBindingViewController::loadView() {
    BaseViewController::loadView();
    const double W = ui::Screen::mainScreen().bounds().width();

    // The bound-value row and the value row both start at kSectionTop; they overlap until
    // viewDidLoad moves the lower rows down when there is a bound value.
    auto* bound =
        YXControl::createViewWithFrame({0, kSectionTop, W, kBoundHeight}, ui::Color::whiteColor());
    auto* caption =
        YXControl::createLabelWithFrame({15, 0, 100, kBoundHeight}, 15, kind_.boundCaption);
    bound->addSubview(caption);
    boundLabel_ = YXControl::createLabelWithFrame({115, 0, W - 130, kBoundHeight}, 15, {});
    boundLabel_->setTextColor(ui::Color::darkGrayColor());
    boundLabel_->setTextAlignment(ui::TextAlignment::Right);
    bound->addSubview(boundLabel_);
    view()->addSubview(bound);
    section1View_ = bound;

    auto* valueRow =
        YXControl::createViewWithFrame({0, kSectionTop, W, kRowHeight}, ui::Color::whiteColor());
    // The field leaves the last kSendCodeWidth points of the row to the send-code label and
    // button.
    valueField_ =
        makeField(valueRow, 0, W - kSendCodeWidth, kind_.leftViewWidth, kind_.valuePlaceholder);
    valueField_->setTag(ValueFieldTag);
    valueField_->addTarget([this] { textFieldDidChange(valueField_); },
                           ui::ControlEvent::EditingChanged);
    // The label and the button share one frame; the label carries the text and the countdown, and
    // the button, added after it and so above it, takes the taps.
    auto* label = new ui::Label({W - kSendCodeWidth, 0, kSendCodeWidth, kRowHeight});
    // The tags let timeMethod find the label and the button again through viewWithTag.
    label->setTag(SendCodeLabelTag);
    label->setText(kSendCodeText);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(kSendCodeReady);
    valueRow->addSubview(label);
    sendCodeLabel_ = label;
    auto* send = new ui::Button({W - kSendCodeWidth, 0, kSendCodeWidth, kRowHeight});
    send->setTag(SendCodeButtonTag);
    send->setObjectName(QStringLiteral("sendCodeBtn"));
    send->addTarget([this] { sendSureButtonClick(); }, ui::ControlEvent::TouchUpInside);
    valueRow->addSubview(send);
    sendCodeBtn_ = send;
    view()->addSubview(valueRow);
    section2View_ = valueRow;

    // With the value row at y 15 and 44 high, the code row starts at 69 (59 + 10) and the finish
    // button at 143 (113 + 30), before any shift.
    auto* codeRow = YXControl::createViewWithFrame(
        {0, valueRow->frame().maxY() + kRowGap, W, kRowHeight}, ui::Color::whiteColor());
    duanXinTextField_ =
        makeField(codeRow, 0, W, kind_.leftViewWidth, QStringLiteral("请输入验证码"));
    view()->addSubview(codeRow);
    section3View_ = codeRow;

    auto* finish =
        new ui::Button({20, codeRow->frame().maxY() + kFinishGap, W - 40, kFinishHeight});
    finish->setTitle(QStringLiteral("完成"));
    finish->setTitleColor(ui::Color::whiteColor());
    finish->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
    finish->addTarget([this] { finishButtonClick(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(finish);
    finishButton_ = finish;
}

void CodeBindingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    finishButton_->setBackgroundColor(AppColors::red);
    finishButton_->setCornerRadius(kButtonRadius);
    finishButton_->setClipsToBounds(true);
    view()->addTapGestureRecognizer([this] { tapClick(); });

    // hasBoundValue_ and boundValue_ are read only here, so they take effect only if they are set
    // before the view loads.
    section1View_->setHidden(!hasBoundValue_);
    if (hasBoundValue_) {
        boundLabel_->setText(boundValue_);
        // Every view below the bound row moves down by SectionShift, so they no longer overlap it.
        for (ui::View* v : {section2View_.data(), section3View_.data(),
                            static_cast<ui::View*>(finishButton_.data())}) {
            ui::Rect frame = v->frame();
            frame.origin.y += SectionShift;
            v->setFrame(frame);
        }
    }
}

void CodeBindingViewController::textFieldDidChange(ui::TextField* textField) {
    // A maxLength of zero or less means no limit; only the value field is cut, down to maxLength
    // characters.
    if (kind_.maxLength > 0 && textField && textField->tag() == ValueFieldTag &&
        textField->text().size() > kind_.maxLength)
        textField->setText(NSStringExtension::cutToLength(textField->text(), kind_.maxLength));
}

// ---- Code request ------------------------------------------------------------------------

void CodeBindingViewController::sendSureButtonClick() {
    if (codeTap_.busy())
        return;
    // The checks use the trimmed text, but the request carries the field's text as typed.
    const QString trimmed = RequestJiaMi::getTrimText(valueField_->text());
    if (trimmed.isEmpty()) {
        showAlert(QStringLiteral("提示"), kind_.emptyMessage);
        return;
    }
    if (!kind_.isValid(trimmed)) {
        showAlert(QStringLiteral("警告"), kind_.badMessage);
        return;
    }
    postStartGetVCode(valueField_->text());
}

void CodeBindingViewController::postStartGetVCode(const QString& value) {
    // One request at a time: the button waits for this one's outcome.
    sendCodeBtn_->setEnabled(false);
    // A reply that SignUpSteps::sentCode rejects gives the button back and shows an alert; with
    // code -1 that alert carries codeLoginFailureTag, so its confirm button opens the log-in
    // screen.
    post(codeRequest(value), codeTap_, [this](const ServerReply& reply) {
        qCDebug(lcBinding).noquote() << "请求成功~~" << kind_.codeAction << reply.code;
        if (!SignUpSteps::sentCode(reply)) {
            sendCodeBtn_->setEnabled(true);
            showAlert(QStringLiteral("警告"), reply.refusalText(QStringLiteral("验证码发送失败")),
                      {QStringLiteral("确认")}, reply.code == -1 ? kind_.codeLoginFailureTag : 0);
            return;
        }
        // The server's code is kept here, and finishButtonClick compares the typed code with it.
        sentCode_ = ns::Json::text(reply.dataObject().value(QStringLiteral("code")));
        startCountdown();
        duanXinTextField_->becomeFirstResponder();
        showAlert(QStringLiteral("恭喜"), reply.txt);
    });
}

void CodeBindingViewController::startCountdown() {
    // A first request counts down from the Kind's ticks; a request while the old timer still runs
    // stops that timer and counts from kRestartTicks instead, so a Kind with 60 ticks restarts at
    // 10.
    secondsCountDown_ = kind_.countdownTicks;
    if (timer_ && timer_->isValid()) {
        timer_->invalidate();
        timer_->deleteLater();
        secondsCountDown_ = kRestartTicks;
    }
    // The repeating timer calls timeMethod every tickSeconds until it is invalidated.
    timer_ = ns::Timer::scheduledTimer(kind_.tickSeconds, true, this, [this] { timeMethod(); });
}

void CodeBindingViewController::timeMethod() {
    auto* button = dynamic_cast<ui::Button*>(view()->viewWithTag(SendCodeButtonTag));
    auto* label = dynamic_cast<ui::Label*>(view()->viewWithTag(SendCodeLabelTag));
    if (!button || !label)
        return;
    // Starting from 3, the ticks show 2, then 1, then 0, which is at once replaced by the send
    // text. The timer keeps running after zero, and each later tick applies the ready look again.
    if (secondsCountDown_ > 0) {
        button->setEnabled(false);
        --secondsCountDown_;
    }
    label->setText(QStringLiteral("重新发送(%1)").arg(secondsCountDown_));
    label->setBackgroundColor(ui::Color::lightGrayColor());
    if (secondsCountDown_ == 0) {
        label->setText(kSendCodeText);
        label->setBackgroundColor(kSendCodeReady);
        // A code request on the way keeps the button until its outcome.
        button->setEnabled(!codeTap_.busy());
    }
}

// ---- Binding -----------------------------------------------------------------------------

void CodeBindingViewController::finishButtonClick() {
    // The keyboard closes first, even when the tap is refused.
    view()->endEditing(true);
    if (bindTap_.busy())
        return;
    const QString trimmed = RequestJiaMi::getTrimText(valueField_->text());
    if (trimmed.isEmpty()) {
        showAlert(QStringLiteral("警告"), kind_.emptyMessage);
        return;
    }
    if (!kind_.isValid(trimmed)) {
        showAlert(QStringLiteral("警告"), kind_.badMessage);
        return;
    }
    if (RequestJiaMi::getTrimText(duanXinTextField_->text()).isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入验证码"));
        return;
    }
    // No code asked for on this screen: nothing to compare with.
    if (sentCode_.isEmpty() || duanXinTextField_->text() != sentCode_) {
        showAlert(QStringLiteral("提示"), QStringLiteral("验证码错误"));
        return;
    }
    postSaveValue(valueField_->text());
}

void CodeBindingViewController::postSaveValue(const QString& value) {
    finishButton_->setEnabled(false);
    // The request carries sentCode_ rather than the typed text; the two are equal once the check
    // above has passed. With no stored token it sends an empty token.
    const RequestParams params =
        RequestParams::device(kind_.bindAction)
            .add(kind_.valueParameter, value)
            .add(QStringLiteral("code"), sentCode_)
            .add(QStringLiteral("token"), Config::token().value_or(QString()));
    post(params, bindTap_, [this, value](const ServerReply& reply) {
        qCDebug(lcBinding).noquote() << "请求成功~~" << kind_.bindAction << reply.code;
        // Only code 1 counts as bound; code -1 tags the alert with bindLoginFailureTag so its
        // confirm button leads to log-in.
        if (reply.code != 1) {
            finishButton_->setEnabled(true);
            showAlert(QStringLiteral("警告"), reply.refusalText(QStringLiteral("绑定失败")),
                      {QStringLiteral("确认")}, reply.code == -1 ? kind_.bindLoginFailureTag : 0);
            return;
        }
        // The value goes under the Kind's stored key and "Y" under its verified key, written at
        // once with synchronize.
        auto& store = ns::UserDefaults::standardUserDefaults();
        store.setObject(value, kind_.storedKey);
        store.setObject(QStringLiteral("Y"), kind_.verifiedKey);
        store.synchronize();
        // myBlock, when the opener set one, receives the bound value.
        if (myBlock)
            myBlock(value);
        HUDNotice::showText(QStringLiteral("保存成功"), view(), kSavedNoticeMargin,
                            kSavedNoticeOffset, kSavedNoticeSeconds);
        // The screen stays until it pops itself: the finish button waits no more taps.
        bindTap_.hold();
        // After 1.5 seconds the screen pops itself, but only if it is still inside a navigation
        // controller.
        ns::Dispatch::after(kPopDelaySeconds, this, [this] {
            if (auto* nav = navigationController())
                nav->popViewControllerAnimated(true);
        });
    });
}

// ---- Requests and alerts -----------------------------------------------------------------

void CodeBindingViewController::post(const RequestParams& params, TapGuard& guard,
                                     PMHttpTool::Success success) {
    // The action read back from the parameters decides which button to give back.
    const QString action = params.value(QStringLiteral("action"));
    // The request's button takes taps again when it ends without a reply.
    auto enable = [this, action] {
        if (action == kind_.codeAction)
            sendCodeBtn_->setEnabled(true);
        else
            finishButton_->setEnabled(true);
    };
    auto failure = [action, enable](const ns::HttpError& error) {
        qCDebug(lcBinding).noquote() << "请求失败~~" << action << error.localizedDescription;
        enable();
    };
    // The plain road: "do.php" without the version, every code to the screen.
    PMHttpTool::send({this, guard}, PMHttpTool::Road::OwnClient, params,
                     {.success = std::move(success),
                      .onTransportFailed = std::move(failure),
                      .onLogInEnded = std::move(enable)});
}

void CodeBindingViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                              int buttonIndex) {
    // The tag check against zero keeps a Kind whose failure tag is 0 from treating untagged alerts
    // as log-in failures; index 0 is the alert's only button, "确认".
    const int tag = alertView->tag();
    if (buttonIndex == 0 && tag != 0 &&
        (tag == kind_.codeLoginFailureTag || tag == kind_.bindLoginFailureTag)) {
        presenLoginViewController();
        return;
    }
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
