#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/kit/PictureCodeView.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"

#include <QPointer>

// The first screen of a sign-up started on the start page: the number and a copied picture
// code; a matching code lets the visitor ask for the SMS code ("sendCode", method "signup"),
// and its success opens the SMS-code step with the code already sent. Making the screen starts
// a new chain.
class RequestPhoneAuthVC : public BaseViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    RequestPhoneAuthVC();

    void onClickedNextStep();
    void onClickedHaveAccount();
    bool textFieldShouldReturn(ui::TextField* textField) override;
    void handleTapBackGround();
    void postStartGetVCode();
    // This screen's own number rule: 11 digits starting 13, 15 (not 154), 17 (not 174) or 18.
    static bool isValidateMobile(const QString& text);

    ui::TextField* phoneNummberTextfield() const { return phoneNummberTextfield_; }
    ui::TextField* pictureNummberCheckTextfiled() const { return pictureNummberCheckTextfiled_; }
    ui::Button* btn_NextStep() const { return btn_NextStep_; }
    kit::PictureCodeView* codeView1() const { return codeView1_; }

protected:
    void viewDidLoad() override;

private:
    // Compares the typed picture code with the drawn one, ignoring case; answers whether equal.
    bool checkPictureCode();
    void setNextStepEnabled(bool enabled);

    QPointer<ui::TextField> phoneNummberTextfield_;
    QPointer<ui::TextField> pictureNummberCheckTextfiled_;
    QPointer<ui::Button> btn_NextStep_;
    QPointer<kit::PictureCodeView> codeView1_;
};
