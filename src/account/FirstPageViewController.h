#pragma once

#include "account/SocialLoginFlow.h"
#include "common/screens/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QPointer>

// The start page of a visitor who is not logged in: sign-up (the picture-code screen), log-in
// with a password (the log-in screen, pushed) and QQ, WeChat and Weibo log-ins (only the
// buttons of installed apps show), which end with a new tab shell as the window's root. It
// stands as the first screen of its own navigation controller, whose bar it hides.
class FirstPageViewController : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int ProgressTag = 111;
    static constexpr int PopToRootAlertTag = 299;

    void Register();
    void Login();
    void onClickedQQ();
    void onClickedWeChat();
    void onClickedSina();
    void AppearMBHUD1();
    void MissMBHUD1();
    void ToNextViewControll();
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    ui::ImageView* iconImageView() const { return iconImageView_; }
    ui::Button* regisButton() const { return regisButton_; }
    ui::Button* qqButton() const { return qqButton_; }
    ui::Button* wxButton() const { return wxButton_; }
    ui::Button* weiboButton() const { return weiboButton_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    SocialLoginFlow makeSocialLogin();
    void showWarning(const QString& text, std::optional<int> code = std::nullopt);

    QPointer<ui::ImageView> iconImageView_;
    QPointer<ui::Button> regisButton_;
    QPointer<ui::Button> qqButton_;
    QPointer<ui::Button> wxButton_;
    QPointer<ui::Button> weiboButton_;
    SocialLoginFlow socialLogin = makeSocialLogin();
};
