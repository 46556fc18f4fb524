#pragma once

#include "common/screens/BaseScrollViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The feedback form (titled "意见反馈" by its opener): a title and a text sent with "feedback";
// a successful submission closes the page once its alert is answered. Under the form stand the
// customer service's e-mail address and number; a tap on the number asks for the call.
class FeedViewController : public BaseScrollViewController,
                           public ui::TextFieldDelegate,
                           public ui::TextViewDelegate {
    Q_OBJECT

public:
    static constexpr int SentAlertTag = 222;

    ui::TextField* themetextField() const { return themetextField_; }
    ui::TextView* feedTextView() const { return feedTextView_; }
    ui::Label* placeHolderLabel() const { return placeHolderLabel_; }
    ui::Button* finishButton() const { return finishButton_; }
    ui::Label* serviceNumberLabel() const { return serviceNumberLabel_; }

    void btnClick();
    void contactToService();

    bool textFieldShouldReturn(ui::TextField* textField) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView* textView, ui::Range range,
                                                        const QString& text) override;
    void textViewDidChange(ui::TextView* textView) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    ui::TextField* themetextField_ = nullptr;
    ui::TextView* feedTextView_ = nullptr;
    ui::Label* placeHolderLabel_ = nullptr;
    ui::Button* finishButton_ = nullptr;
    ui::Label* serviceNumberLabel_ = nullptr;
    TapGuard sendTap_; // the submit button
};
