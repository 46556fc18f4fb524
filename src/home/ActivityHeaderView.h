#pragma once

#include "home/PMActivityHeaderM.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

class ActivityHeaderDelegate {
public:
    virtual ~ActivityHeaderDelegate() = default;
    virtual void onClickedSlideToLeft() {}
    virtual void onClickedSlideToRight() {}
    virtual void onClickedSlideToDetail() {}
};

// One activity's page in the activity centre's strip: subject, dates, reward with the coin,
// "查看详情" under a transparent centre button that opens the description, and the two slide
// buttons at the sides. Laid out for the screen's width when made; its owner gives it its frame.
class ActivityHeaderView : public ui::View {
    Q_OBJECT

public:
    ActivityHeaderView();

    const PMActivityHeaderM& activityHeaderM() const { return activityHeaderM_; }
    void setActivityHeaderM(const PMActivityHeaderM& activity);
    void setDelegate(ActivityHeaderDelegate* delegate) { delegate_ = delegate; }

    ui::Label* subjectLabel() const { return subjectLabel_; }
    ui::Label* dateLabel() const { return dateLabel_; }
    ui::Label* numOfCoinsLabel() const { return numOfCoinsLabel_; }
    ui::Button* slideToLeftBtn() const { return slideToLeftBtn_; }
    ui::Button* slideToRight() const { return slideToRight_; }
    ui::Button* toDetailBtn() const { return toDetailBtn_; }

private:
    void report(void (ActivityHeaderDelegate::*action)());

    PMActivityHeaderM activityHeaderM_;
    ui::WeakDelegate<ActivityHeaderDelegate> delegate_;
    QPointer<ui::Label> subjectLabel_;
    QPointer<ui::Label> dateLabel_;
    QPointer<ui::Label> numOfCoinsLabel_;
    QPointer<ui::Button> slideToLeftBtn_;
    QPointer<ui::Button> slideToRight_;
    QPointer<ui::Button> toDetailBtn_;
};
