#pragma once

#include "app/NFFirstPageView.h"
#include "app/NFFourthPageView.h"
#include "app/NFSecondPageView.h"
#include "app/NFThirdPageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The first-launch guide: four animated pages side by side in a paging scroll view. Its last
// page offers log-in, sign-up or a look around; each replaces the guide by a new tab shell, and
// log-in and sign-up leave the choice under "AfterNFShow" for the home page to act on once.
class LeadViewController : public ui::ViewController,
                           public ui::ScrollViewDelegate,
                           public NFFourthPageViewDelegate {
    Q_OBJECT

public:
    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::PageControl* pageControl() const { return pageControl_; }
    NFFirstPageView* firstPageView() const { return firstPageView_; }
    NFSecondPageView* secondPageView() const { return secondPageView_; }
    NFThirdPageView* thidPageView() const { return thidPageView_; }
    NFFourthPageView* fourthPageView() const { return fourthPageView_; }

    void scrollViewDidScroll(ui::ScrollView* scrollView) override;
    void onClickedNFLogin() override;
    void onClickedNFRegister() override;
    void onClickedNFDoNothing() override;
    void ChangeKeyWindowRootVC();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void createScrollView();
    void setupPageControl();

    QPointer<ui::ScrollView> scrollView_;
    QPointer<ui::PageControl> pageControl_;
    QPointer<NFFirstPageView> firstPageView_;
    QPointer<NFSecondPageView> secondPageView_;
    QPointer<NFThirdPageView> thidPageView_;
    QPointer<NFFourthPageView> fourthPageView_;
};
