/*
 * Holds one Route object per cross-area screen as a namespace global. The login, sign-up,
 * first-page and account routes are private and reached through set/make function pairs; the rest
 * are exported directly. Each route returns its registered maker's screen or a fresh untitled
 * ui::ViewController, and reset clears them all.
 */
#include "common/screens/ScreenRoutes.h"

#include "platform/ui/ViewController.h"

namespace ScreenRoutes {

namespace {
Route<> login;
Route<> signUp;
Route<> firstPage;
Route<> accountDetail;
} // namespace

Route<> tabShell;
Route<Binding, const QString&, ValueBlock> binding;
Route<const QString&> scanToLogin;
Route<const QString&> surveyPage;
Route<const std::optional<QString>&, const QString&> profileForm;
Route<ValueBlock> avatarPage;
Route<ValueBlock> nicknamePage;
Route<> siteAnnouncements;
Route<> notifications;
Route<> inviteFriend;
Route<const QString&> announcementDetail;
Route<> discussionGroups;
Route<> goldCoinDetail;
Route<> exchangeInfo;

// Each call makes a new controller, so two unregistered opens never share one.
Screen makeStandIn() {
    return std::make_shared<ui::ViewController>();
}

void setLoginViewControllerMaker(Maker maker) {
    login.set(std::move(maker));
}

Screen makeLoginViewController() {
    return login();
}

void setRegisterViewControllerMaker(Maker maker) {
    signUp.set(std::move(maker));
}

Screen makeRegisterViewController() {
    return signUp();
}

void setFirstPageViewControllerMaker(Maker maker) {
    firstPage.set(std::move(maker));
}

Screen makeFirstPageViewController() {
    return firstPage();
}

void setAccountDetailViewControllerMaker(Maker maker) {
    accountDetail.set(std::move(maker));
}

Screen makeAccountDetailViewController() {
    return accountDetail();
}

// Routes with arguments have different Route types and cannot join this Route<>* list, so each is
// reset on its own line; a new route must be added here too or it keeps its maker.
void reset() {
    for (Route<>* route :
         {&login, &signUp, &firstPage, &accountDetail, &tabShell, &siteAnnouncements,
          &notifications, &inviteFriend, &discussionGroups, &goldCoinDetail, &exchangeInfo})
        route->reset();
    binding.reset();
    scanToLogin.reset();
    surveyPage.reset();
    profileForm.reset();
    avatarPage.reset();
    nicknamePage.reset();
    announcementDetail.reset();
}

} // namespace ScreenRoutes
