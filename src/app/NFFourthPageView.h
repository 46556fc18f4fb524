#pragma once

#include "common/widgets/CirclesPageView.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class Button;
}

class NFFourthPageViewDelegate {
public:
    virtual ~NFFourthPageViewDelegate() = default;
    virtual void onClickedNFLogin() {}
    virtual void onClickedNFRegister() {}
    virtual void onClickedNFDoNothing() {}
};

// The guide's last page: falling gifts, a sliding title and the three choices (log in, sign up,
// look around, the last also as an arrow). The buttons reach whichever delegate is set when
// they are tapped.
class NFFourthPageView : public CirclesPageView {
    Q_OBJECT

public:
    explicit NFFourthPageView(const ui::Rect& frame);
    void startAnimation() override;

    NFFourthPageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(NFFourthPageViewDelegate* delegate) { delegate_ = delegate; }

    ui::ImageView* giftImage1() const { return giftImage1_; }
    ui::ImageView* giftImage2() const { return giftImage2_; }
    ui::ImageView* titleImage() const { return titleImage_; }
    ui::Button* loginButton() const { return loginButton_; }
    ui::Button* registerButton() const { return registerButton_; }
    ui::Button* browseButton() const { return browseButton_; }
    ui::ImageView* arrowImage() const { return arrowImage_; }

private:
    ui::Button* makeChoice(const QString& title, const QString& imageName, const ui::Rect& frame);

    ui::WeakDelegate<NFFourthPageViewDelegate> delegate_;
    ui::ImageView* giftImage1_ = nullptr;
    ui::ImageView* giftImage2_ = nullptr;
    ui::ImageView* titleImage_ = nullptr;
    ui::Button* loginButton_ = nullptr;
    ui::Button* registerButton_ = nullptr;
    ui::Button* browseButton_ = nullptr;
    ui::ImageView* arrowImage_ = nullptr;
};
