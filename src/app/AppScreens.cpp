/*
 * Fills every screen route in `ScreenRoutes` with a maker that builds a concrete screen, so code
 * that only knows the routes can open these screens. Routes with no arguments use the `make`
 * template. Routes that take arguments use small lambdas that copy each argument onto the new
 * screen before returning it. `registerAll` first sets the routes between feature areas through
 * `registerAreaRoutes`, then the log-in, sign-up, start-page and account-page makers.
 */
#include "app/AppScreens.h"

#include "account/AccountDetailVC.h"
#include "account/FirstPageViewController.h"
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "account/ScanToLoginVC.h"
#include "app/LeadViewController.h"
#include "app/PMTabBarController.h"
#include "common/screens/ScreenRoutes.h"
#include "community/NewDiscussionGroupVC.h"
#include "home/SurveyPageController.h"
#include "personal/AnnounceMentDetailVC.h"
#include "personal/AvatarVC.h"
#include "personal/InviteFriendVC.h"
#include "personal/NotificationViewController.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/SiteAnnouncementVC.h"
#include "personal/persondetailViewController.h"
#include "platform/ui/ViewController.h"
#include "rewards/AccountViewController.h"
#include "rewards/DuihuanViewController.h"

namespace AppScreens {

namespace {

// Builds a default-constructed screen of type T as a route's `Screen`, for routes whose screens
// need no setup.
template <typename T> ScreenRoutes::Screen make() {
    return std::make_shared<T>();
}

// Picks the binding screen by kind: `Phone` gives the phone screen, and any other kind gives the
// email screen. A non-empty `bound` value marks the account as already bound and is shown as the
// current value. An empty value means nothing is bound yet.
ScreenRoutes::Screen makeBinding(ScreenRoutes::Binding kind, const QString& bound,
                                 ScreenRoutes::ValueBlock onBound) {
    std::shared_ptr<CodeBindingViewController> screen;
    if (kind == ScreenRoutes::Binding::Phone) {
        auto phone = std::make_shared<LockPhoneNumViewController>();
        phone->setHasBindPhoneNum(!bound.isEmpty());
        phone->setBindedPhoneNum(bound);
        screen = phone;
    } else {
        auto email = std::make_shared<LockEmailViewController>();
        email->setHasBindEmail(!bound.isEmpty());
        email->setBindedEmail(bound);
        screen = email;
    }
    // Both screen types share the `CodeBindingViewController` base, so the callback is set in one
    // place whichever branch ran.
    screen->myBlock = std::move(onBound);
    return screen;
}

} // namespace

void registerAreaRoutes() {
    // The tab shell route reuses `makeTabShell`, so the route and the start-up code build the same
    // shell.
    ScreenRoutes::tabShell.set(makeTabShell);
    ScreenRoutes::binding.set(makeBinding);
    ScreenRoutes::scanToLogin.set([](const QString& code) {
        auto screen = std::make_shared<ScanToLoginVC>();
        screen->setScanCode(code);
        return screen;
    });
    ScreenRoutes::surveyPage.set([](const QString& myUid) {
        // The survey screen is built with the address that `SurveyPageController::addressFor`
        // derives from the user id.
        return std::make_shared<SurveyPageController>(SurveyPageController::addressFor(myUid));
    });
    ScreenRoutes::profileForm.set([](const std::optional<QString>& titleStr, const QString& from) {
        auto screen = std::make_shared<persondetailViewController>();
        screen->setTitleStr(titleStr);
        screen->setFromViewcontroller(from);
        return screen;
    });
    ScreenRoutes::avatarPage.set([](ScreenRoutes::ValueBlock onChosen) {
        auto screen = std::make_shared<AvatarVC>();
        screen->setMyBlock(std::move(onChosen));
        return screen;
    });
    ScreenRoutes::nicknamePage.set([](ScreenRoutes::ValueBlock onChanged) {
        auto screen = std::make_shared<ReplaceNickNameViewController>();
        screen->setMyBlock(std::move(onChanged));
        return screen;
    });
    ScreenRoutes::siteAnnouncements.set(make<SiteAnnouncementVC>);
    ScreenRoutes::notifications.set(make<NotificationViewController>);
    ScreenRoutes::inviteFriend.set(make<InviteFriendVC>);
    ScreenRoutes::announcementDetail.set([](const QString& info) {
        auto screen = std::make_shared<AnnounceMentDetailVC>();
        screen->setInfo(info);
        return screen;
    });
    ScreenRoutes::discussionGroups.set(make<NewDiscussionGroupVC>);
    ScreenRoutes::goldCoinDetail.set(make<AccountViewController>);
    ScreenRoutes::exchangeInfo.set(make<DuihuanViewController>);
}

void registerAll() {
    // The area routes are set first; the four makers after them are set only here, never by
    // `registerAreaRoutes`.
    registerAreaRoutes();
    ScreenRoutes::setLoginViewControllerMaker(
        [] { return std::make_shared<LoginViewController>(); });
    ScreenRoutes::setRegisterViewControllerMaker([] {
        auto screen = std::make_shared<RegisterViewController>();
        // The sign-up screen built through this maker is always flagged with `IsRootVC`.
        screen->IsRootVC = true;
        return screen;
    });
    ScreenRoutes::setFirstPageViewControllerMaker(
        [] { return std::make_shared<FirstPageViewController>(); });
    ScreenRoutes::setAccountDetailViewControllerMaker(
        [] { return std::make_shared<AccountDetailVC>(); });
}

std::shared_ptr<ui::ViewController> makeGuide() {
    return std::make_shared<LeadViewController>();
}

std::shared_ptr<ui::ViewController> makeTabShell() {
    return std::make_shared<PMTabBarController>();
}

} // namespace AppScreens
