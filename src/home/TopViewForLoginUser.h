#pragma once

#include "platform/kit/CountingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

namespace kit {
class CountingLabel;
}
namespace ui {
class Button;
class Label;
} // namespace ui

class TopViewForLoginUserDelegate {
public:
    virtual ~TopViewForLoginUserDelegate() = default;
    // A tap on the coin balance.
    virtual void onClickedNumOfGoldCoin() {}
};

// The home page's 250-pt header for a member: the gold-coin balance (read from the settings
// store when built), the +n label of a rise, the invite button (its owner sets its action) and
// a hint.
class TopViewForLoginUser : public ui::View {
    Q_OBJECT

public:
    explicit TopViewForLoginUser(const ui::Rect& frame);

    kit::CountingLabel* numLabel() const { return numLabel_; }
    ui::Label* addLabel() const { return addLabel_; }
    ui::Button* inviteBtn() const { return inviteBtn_; }
    TopViewForLoginUserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TopViewForLoginUserDelegate* delegate) { delegate_ = delegate; }

    void onClickedNumLabel();

private:
    void setupSubViews();

    QPointer<kit::CountingLabel> numLabel_;
    QPointer<ui::Label> addLabel_;
    QPointer<ui::Button> inviteBtn_;
    ui::WeakDelegate<TopViewForLoginUserDelegate> delegate_;
};
