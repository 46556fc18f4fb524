#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>
#include <functional>

namespace ui {
class Button;
}

class ButtonsGroupViewDelegate {
public:
    virtual ~ButtonsGroupViewDelegate() = default;
    virtual void onClickedActivityCenter() {}
    virtual void onClickedSurveyForPhone() {}
    virtual void onClickedSurveyForComputer() {}
    virtual void onClickedDisscussionGroup() {}
};

// The home page's row of four function buttons (activity centre, mobile questionnaires, PC
// questionnaires, discussion groups), each with a count badge. The buttons are wired as the view
// is built and reach whichever delegate is set when they are tapped.
class ButtonsGroupView : public ui::View {
    Q_OBJECT

public:
    explicit ButtonsGroupView(const ui::Rect& frame);

    ButtonsGroupViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ButtonsGroupViewDelegate* delegate) { delegate_ = delegate; }

    ui::Button* countForActivityCenter() const { return countForActivityCenter_; }
    ui::Button* countForSurveyForPhone() const { return countForSurveyForPhone_; }
    ui::Button* countForSurveyForComputer() const { return countForSurveyForComputer_; }
    ui::Button* countForDiscussionGroup() const { return countForDiscussionGroup_; }

    // Builds one function button at x and answers its badge.
    ui::Button* addFuctionBtnWithTitle(const QString& title, const QString& imageName,
                                       std::function<void(ButtonsGroupViewDelegate*)> action,
                                       double x);
    // The badge of a function button of this view: over its top right corner.
    ui::Button* addBadgeNummberButtonForButton(ui::Button* button);
    // The four badges from the stored counts; all hidden without a log-in token.
    void updateCountNummber();
    // A count text on a badge: hidden at 0 or below (or no number), the number up to 9, an
    // empty "many" badge from 10 on.
    static void setNummberForBadgeBtn(ui::Button* badge, const QString& count);

private:
    void setupSubViews();

    ui::WeakDelegate<ButtonsGroupViewDelegate> delegate_;
    QPointer<ui::Button> countForActivityCenter_;
    QPointer<ui::Button> countForSurveyForPhone_;
    QPointer<ui::Button> countForSurveyForComputer_;
    QPointer<ui::Button> countForDiscussionGroup_;
};
