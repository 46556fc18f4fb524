#pragma once

#include "account/MemberLogIn.h"
#include "account/SocialLoginFlow.h"
#include "common/screens/BaseScrollViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

// The log-in screen: account (mobile number or e-mail address) and password with "login", or
// QQ, WeChat and Weibo through the social client with "snsCallback"; then the member's state in
// the settings store, the platform's picture as avatar when the member has none, the summary
// with "myHome", and the screen closes. Links to sign-up and the forgotten password.
//
// Opened presented as the first screen of its own navigation controller (titled "登录") or
// pushed (titled "直接登录"); the opener sets the title. Request blocks hold the screen: the
// "myHome" reply after a password log-in still writes its keys once the screen has closed.
class LoginViewController : public BaseScrollViewController {
    Q_OBJECT

public:
    // The alert of a "myHome", "snsCallback" or "updateAvatar" reply with code -1: its button
    // pops the navigation stack to its first screen.
    static constexpr int PopToRootAlertTag = 299;

    void LoginButtonClick();
    void postStart();
    void ToMainTabController();
    void onClickedToRegister();
    void ForgetButtonClick();
    void textFieldDidChange(ui::TextField* textField);
    void onClickedLeftBack() override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    // Social log-in.
    void onClickedQQ();
    void onClickedWeChat();
    void onClickedSina();

    ui::TextField* PhoneTextField() const { return PhoneTextField_; }
    ui::TextField* PassWordTextField() const { return PassWordTextField_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupTopView();
    void setupDownView();
    SocialLoginFlow makeSocialLogin();
    // How a log-in of this screen ends: its close, its warnings.
    MemberLogIn::Road logInRoad(const QString& loginRecord, MemberLogIn::Road::Close closes);
    // "警告" with the text and "确认"; tagged 299 when `code` is -1.
    void showWarning(const QString& text, std::optional<int> code = std::nullopt);

    QPointer<ui::TextField> PhoneTextField_;
    QPointer<ui::TextField> PassWordTextField_;
    QPointer<ui::Button> LoginButton;
    QPointer<ui::Button> toRegisterBtn;
    QPointer<ui::Button> ForgetButton;

    SocialLoginFlow socialLogin = makeSocialLogin();
    // The log-in's close comes once: after "login" and again after "myHome".
    bool closed_ = false;
    TapGuard loginTap_; // "登录"
};
