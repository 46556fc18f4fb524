#pragma once

#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/Button.h"

#include <QPointer>

// Confirming a desktop log-in whose code the member scanned: presented on its own (no
// navigation stack) with the scanned code. "确认登录" answers "qrLoginOk", "取消登录"
// "qrLoginCancel"; an answer the server accepts closes the screen, a refused one shows the
// server's text and leaves the screen for another answer. "关闭" closes it without an answer.
class ScanToLoginVC : public BaseViewController {
    Q_OBJECT

public:
    ScanToLoginVC() = default;

    QString scanCode() const { return scanCode_; }
    void setScanCode(const QString& code) { scanCode_ = code; }

    ui::Button* btn_Close() const { return btn_Close_; }
    ui::Button* btn_LoginSure() const { return btn_LoginSure_; }
    ui::Button* btn_LoginCancel() const { return btn_LoginCancel_; }

    void onClickedClose();
    void onClickedLogin();
    void onClickedcancelLogin();
    void sendLoginScanAction(const QString& action);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString scanCode_;
    QPointer<ui::Button> btn_Close_;
    QPointer<ui::Button> btn_LoginSure_;
    QPointer<ui::Button> btn_LoginCancel_;
    TapGuard answerTap_;
};
