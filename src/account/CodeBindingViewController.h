#pragma once

#include "common/screens/BaseViewController.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/TapGuard.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QPointer>
#include <QString>
#include <functional>

// The form shared by the phone-number and e-mail binding screens: the bound value (when there
// is one) above the new value with its send-code button, the code and the finish button. The
// member asks for a code, the server sends it and returns it in the reply, the typed code is
// compared with it on the device, and the bind request carries it; only a bind answered with
// code 1 stores the value (and marks it verified), calls `myBlock` and pops the screen.
//
// The code lives in this screen's memory only. Requests go on the own-client road ("do.php"
// without the version suffix; the screen reads "code" itself) and reach no block once the
// screen is gone; its countdown timer dies with it.
class CodeBindingViewController : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int SendCodeButtonTag = 3333;
    static constexpr int SendCodeLabelTag = 2222;
    static constexpr int ValueFieldTag = 100;
    static constexpr double SectionShift = 65; // the form's drop below a bound value

    // Called once with the newly bound value as typed, after it was stored, before the pop.
    std::function<void(const QString&)> myBlock;

    void sendSureButtonClick();
    void finishButtonClick();
    // Back waits while the binding is under way: its reply stores the value and hands it back.
    const TapGuard* backWaitsFor() const override { return &bindTap_; }
    void timeMethod();
    void textFieldDidChange(ui::TextField* textField);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    ui::TextField* valueTextField() const { return valueField_; }
    ui::TextField* duanXinTextField() const { return duanXinTextField_; }
    ui::Button* finishButton() const { return finishButton_; }
    ui::Button* sendCodeBtn() const { return sendCodeBtn_; }
    ui::Label* sendCodeLabel() const { return sendCodeLabel_; }
    ui::View* section1View() const { return section1View_; }
    ui::View* section2View() const { return section2View_; }
    ui::View* section3View() const { return section3View_; }
    ui::Label* boundValueLabel() const { return boundLabel_; }

protected:
    // What tells the two screens apart.
    struct Kind {
        QString codeAction;     // "sendCode" / "sendEmailCode"
        QString bindAction;     // "bindMobile" / "bindEmail"
        QString valueParameter; // "mobile" / "email"
        QString storedKey;      // "phoneNum" / "email"
        QString verifiedKey;    // "valid_mobile" / "valid_email"
        QString emptyMessage;   // "请输入手机号码" / "请输入邮箱"
        QString badMessage;     // "手机号码格式错误" / "邮箱格式错误"
        QString valuePlaceholder;
        QString boundCaption; // the first section's title
        bool (*isValid)(const QString& trimmed) = nullptr;
        int maxLength = 0; // 0: no cut while typing
        int countdownTicks = 0;
        double tickSeconds = 0;
        int codeLoginFailureTag = 0; // the tag of a code -1 alert of the code request
        int bindLoginFailureTag = 0; // and of the bind request
        double leftViewWidth = 0;
    };

    explicit CodeBindingViewController(Kind kind);

    void loadView() override;
    void viewDidLoad() override;

    // The code request's parameters after "action" and "duid".
    virtual RequestParams codeRequest(const QString& value) const = 0;

    bool hasBoundValue_ = false;
    QString boundValue_;

private:
    void startCountdown();
    void postStartGetVCode(const QString& value);
    void postSaveValue(const QString& value);
    // On the plain road, under the guard of the button that sent it.
    void post(const RequestParams& params, TapGuard& guard, PMHttpTool::Success success);

    const Kind kind_;
    QPointer<ui::TextField> valueField_;
    QPointer<ui::TextField> duanXinTextField_;
    QPointer<ui::Button> finishButton_;
    QPointer<ui::Button> sendCodeBtn_;
    QPointer<ui::Label> sendCodeLabel_;
    QPointer<ui::View> section1View_;
    QPointer<ui::View> section2View_;
    QPointer<ui::View> section3View_;
    QPointer<ui::Label> boundLabel_;

    int secondsCountDown_ = 0;
    QPointer<ns::Timer> timer_;
    QString sentCode_; // the code of the last successful code request
    TapGuard codeTap_; // the send-code button
    TapGuard bindTap_; // the finish button
};
