#pragma once

#include "account/MemberLogIn.h"
#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <QPointer>

// The password step: the password twice (6 to 12 characters), then "signup" (the account is
// made, the member logged in, the nickname step follows) or, in password-reset mode,
// "resetPassword" (the member logged in with the new password, the log-in navigation closes).
// The number and the code come from the sign-up record.
class RegisterPasswordVC : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int MinLength = 6;
    static constexpr int MaxLength = 12;

    bool IsForgerPW = false;

    void textFieldDidChange(ui::TextField* textField);
    void postSignup();
    // Pushes the nickname step; `registered` runs once it has named the member.
    void toNextStep(std::function<void()> registered);

    ui::TextField* passwordTextField() const { return passwordTextField_; }
    ui::TextField* passwordAgainTextField() const { return passwordAgainTextField_; }
    ui::Button* nextStepBtn() const { return nextStepBtn_; }

    // Whether the two texts may be sent: equal and 6 to 12 characters long.
    static bool passwordsAgree(const QString& password, const QString& again);

protected:
    void viewDidLoad() override;

private:
    MemberLogIn::Road logInRoad();

    QPointer<ui::TextField> passwordTextField_;
    QPointer<ui::TextField> passwordAgainTextField_;
    QPointer<ui::Button> nextStepBtn_;
    TapGuard nextTap_; // "下一步" and its "signup" or "resetPassword"
};
