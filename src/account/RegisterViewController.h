#pragma once

#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/TextField.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// The SMS-code step of sign-up and of the forgotten password: the number gets a code by SMS
// ("sendCode", method "signup" or "forget"); the typed code is compared on the device with the
// one the server returned, and only a match opens the password step. The opener sets the title
// and the two flags. Making the screen starts a new chain (the sign-up record's number, code,
// nickname and picture are cleared); the picture-code screen keeps its code after making it.
class RegisterViewController : public BaseViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    // The send-code button counts down this many ticks after the first code, this many after a
    // later one while its timer still runs.
    static constexpr int FirstCountdown = 100;
    static constexpr int LaterCountdown = 10;
    static constexpr double TickSeconds = 0.9;

    RegisterViewController();

    // True when the screen is the root of a navigation controller presented for it.
    bool IsRootVC = false;
    // True in password-reset mode.
    bool IsForgerPW = false;

    void onClickedSendCode();
    void postStartGetVCode();
    void timeMethod();
    void textFieldDidChange(ui::TextField* textField);
    bool textFieldShouldReturn(ui::TextField*) override { return true; }
    void onClickedNextStep();
    void onClickedAggreement();
    void onClickedBackToLastLevel();
    void onClickedLeftBack() override;

    ui::TextField* phoneNumTextField() const { return phoneNumTextField_; }
    ui::TextField* codeNumTextField() const { return codeNumTextField_; }
    ui::Button* sendCodeBtn() const { return sendCodeBtn_; }
    ui::Button* nextStepBtn() const { return nextStepBtn_; }
    ui::View* agreementLine() const { return agreementLine_; }
    ui::View* loginLink() const { return loginLink_; }
    ui::View* giftLine() const { return giftLine_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setReady();

    QPointer<ui::TextField> phoneNumTextField_;
    QPointer<ui::TextField> codeNumTextField_;
    QPointer<ui::Button> sendCodeBtn_;
    TapGuard codeTap_; // the send-code button and its "sendCode"
    QPointer<ui::Button> nextStepBtn_;
    QPointer<ui::View> agreementLine_;
    QPointer<ui::View> loginLink_;
    QPointer<ui::View> giftLine_;
    int secondCounter = 0;
    // Kept after it reaches zero, so a later code counts down from LaterCountdown; a child of
    // the screen, it stops when the screen goes.
    QPointer<ns::Timer> timer;
};
