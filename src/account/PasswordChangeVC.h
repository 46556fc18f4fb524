#pragma once

#include "common/screens/BaseScrollViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <QPointer>

// Changes the member's password: the current one, the new one and its confirmation, checked on
// the device, then "updatePassword" with the log-in token. On success it shows "保存成功" and
// returns to the account page by itself. The new password is kept nowhere on the device.
class PasswordChangeVC : public BaseScrollViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int NewPasswordTag = 200;
    static constexpr int MaxLength = 12;
    static constexpr int MinLength = 6;

    void finishButtonClick();
    void postResetPasswordStart();
    void textFieldDidChange(ui::TextField* textField);
    bool textFieldShouldReturn(ui::TextField* textField) override;
    void leftClick();

    ui::TextField* orignalPasswordTextField() const { return orignalPasswordTextField_; }
    ui::TextField* neuPasswordTextField() const { return neuPasswordTextField_; }
    ui::TextField* sureNewPassWordTextField() const { return sureNewPassWordTextField_; }
    ui::Button* finishButton() const { return finishButton_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setupSubViews();
    void showHint(const QString& message);

    QPointer<ui::TextField> orignalPasswordTextField_;
    QPointer<ui::TextField> neuPasswordTextField_;
    QPointer<ui::TextField> sureNewPassWordTextField_;
    QPointer<ui::Button> finishButton_;
    TapGuard finishTap_; // the finish button, until the screen leaves after a save
};
