#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class BindHintViewDelegate {
public:
    virtual ~BindHintViewDelegate() = default;
    // "手机号" or "邮箱": what the member asked to bind.
    virtual void needToBind(const QString& /*hintTitle*/) {}
};

// The empty list's hint for a member whose phone number or e-mail address is not verified:
// "目前没有您可答问卷", "马上认证<what>绑定，获得更多问卷" and the button "马上绑定". What it asks
// for is fixed when it is made, from the settings store's verification flags: the phone number
// first. Its content is 95 high.
class BindHintView : public ui::View {
    Q_OBJECT

public:
    explicit BindHintView(const ui::Rect& frame);

    BindHintViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BindHintViewDelegate* delegate) { delegate_ = delegate; }
    QString hintTitle() const { return hintTitle_; }

    ui::Label* detailLabel() const { return detailLabel_; }
    ui::Button* bindButton() const { return bindButton_; }

private:
    void onClickedBind();

    ui::WeakDelegate<BindHintViewDelegate> delegate_;
    QString hintTitle_;
    ui::Label* detailLabel_ = nullptr;
    ui::Button* bindButton_ = nullptr;
};
