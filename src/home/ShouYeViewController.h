#pragma once

#include "common/screens/BaseViewController.h"
#include "common/widgets/IWPopMenu.h"
#include "home/ButtonsGroupView.h"
#include "home/TopViewForAnonymous.h"
#include "home/TopViewForLoginUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/CountingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPointer>

namespace ns {
struct Notification;
}
class InviteMenuView;

// The home page, root of the home tab. For a member (a log-in token is stored) it shows the coin
// balance, the count badges, a notification menu and an invite-and-share menu, and asks for the
// member's summary ("myHome") at every appearance, storing the member's counts for the rest of
// the application; for a visitor it shows the number of members with a ticker of recent prize
// exchanges ("home") and a log-in item. It acts once on the push that launched the application
// and on the guide's last choice, and on "PresentNewView" "1" (mobile questionnaires) and "2"
// (coin records). The first "myHome" log-in failure in the page's life is silent; later ones
// show the log-in-failure alert.
class ShouYeViewController : public BaseViewController,
                             public ButtonsGroupViewDelegate,
                             public TopViewForLoginUserDelegate {
    Q_OBJECT

public:
    ShouYeViewController();
    ~ShouYeViewController() override;

    ButtonsGroupView* buttonsGroupView() const { return buttonsGroupView_; }
    kit::CountingLabel* numLabel() const { return numLabel_; }
    ui::Label* addLabel() const { return addLabel_; }
    TopViewForAnonymous* topViewForAnonymous() const { return topViewForAnonymous_; }
    IWPopMenu* popMenu() const { return popMenu_; }
    ui::Button* badgeNumForNoti() const { return badgeNumForNoti_; }
    ui::Button* badgeBtnForAnnouncement() const { return badgeBtnForAnnouncement_; }
    ui::Button* badgeBtnForNotification() const { return badgeBtnForNotification_; }
    bool hasAnnouncementToShow() const { return hasAnnouncementToShow_; }
    bool hasNotificationToShow() const { return hasNotificationToShow_; }
    int failureCount() const { return failureCount_; }

    void setupTopView();
    void setupNavigationItems();
    void updateBadgeNumForNoti(int n);
    // Whether a log-in token is stored; without one the log-in screen is presented.
    bool userLoginStatusCheck();
    void postStartGetMySelfInfo();
    void getInforForAnonymous();
    void webViewChangeUserAgent();

    void onClickedNotification();
    void onClickedSocialRelation();
    void onClickedSiteAnnouncement();
    void onClickedSystemNoti();
    void onClickedInviteFriend();
    void onclickedShareFriend();

    void onClickedActivityCenter() override;
    void onClickedSurveyForPhone() override;
    void onClickedSurveyForComputer() override;
    void onClickedDisscussionGroup() override;
    void onClickedNumOfGoldCoin() override;

    void PresentNewView(const ns::Notification& notification);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void observeSurveyPoint(const std::optional<ns::DefaultsValue>& oldValue,
                            const std::optional<ns::DefaultsValue>& newValue);
    void observeNewsNum(const std::optional<ns::DefaultsValue>& oldValue,
                        const std::optional<ns::DefaultsValue>& newValue);
    void stopObservingCounts();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    InviteMenuView* showMenu(const ui::Rect& rect, const QString& firstTitle,
                             const QString& secondTitle, std::function<void()> firstAction,
                             std::function<void()> secondAction, bool firstDot, bool secondDot);

    QPointer<ButtonsGroupView> buttonsGroupView_;
    QPointer<ui::View> topView_;
    QPointer<kit::CountingLabel> numLabel_;
    QPointer<ui::Label> addLabel_;
    QPointer<TopViewForAnonymous> topViewForAnonymous_;
    QPointer<IWPopMenu> popMenu_;
    QPointer<ui::Button> badgeNumForNoti_;
    QPointer<ui::Button> badgeBtnForAnnouncement_;
    QPointer<ui::Button> badgeBtnForNotification_;
    bool hasAnnouncementToShow_ = false;
    bool hasNotificationToShow_ = false;
    bool observingCounts_ = false;
    int failureCount_ = 0;
};
