// The routes by which one area opens another's screen: as the app registers them, each makes
// its area's screen with what the opener handed over; unregistered, a plain stand-in.
#include "common/screens/ScreenRoutes.h"
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/ScanToLoginVC.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "common/screens/BaseViewController.h"
#include "community/NewDiscussionGroupVC.h"
#include "home/SurveyPageController.h"
#include "personal/AnnounceMentDetailVC.h"
#include "personal/AvatarVC.h"
#include "personal/InviteFriendVC.h"
#include "personal/NotificationViewController.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/SiteAnnouncementVC.h"
#include "personal/persondetailViewController.h"
#include "rewards/AccountViewController.h"
#include "rewards/DuihuanViewController.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"

#include <gtest/gtest.h>

namespace {

using ScreenRoutes::Binding;
using ScreenRoutes::Screen;

template <typename T> T* as(const Screen& screen) {
    return dynamic_cast<T*>(screen.get());
}

// One route to try: `name` labels its failures, and `open` calls the route as an opening area
// would.
struct RouteCase {
    const char* name;
    std::function<Screen()> open;
    // Whether the screen is the right one, set up with what the opener gave.
    std::function<bool(const Screen&)> isRight;
};

// `handedBack` must outlive the returned cases. `record` holds a reference to it, and copies of
// `record` go to the binding, avatar and nickname routes, so anything those screens hand back
// lands in the test's list.
std::vector<RouteCase> routes(QStringList& handedBack) {
    const auto record = [&handedBack](const QString& value) { handedBack << value; };
    return {
        {"the tab shell", [] { return ScreenRoutes::tabShell(); },
         [](const Screen& s) { return as<PMTabBarController>(s) != nullptr; }},
        {"the binding of a bound phone number",
         [record] { return ScreenRoutes::binding(Binding::Phone, "13800000000", record); },
         [](const Screen& s) {
             // The screen must show the number it was opened with as already bound.
             auto* phone = as<LockPhoneNumViewController>(s);
             if (!phone || !phone->hasBindPhoneNum() || phone->bindedPhoneNum() != "13800000000")
                 return false;
             // Calling the screen's block with a new number stands in for a finished binding. If
             // the route passed `record` through, "13900000000" is appended to `handedBack`, which
             // the first test checks. Each check runs once per test, so there is at most one
             // entry.
             phone->myBlock("13900000000");
             return true;
         }},
        {"the binding of an e-mail address where none is bound",
         [] { return ScreenRoutes::binding(Binding::Email, {}, {}); },
         [](const Screen& s) {
             // Opened with no value and no callback, the screen must report nothing bound and
             // carry an empty block. A route that invents a value or a block fails here.
             auto* email = as<LockEmailViewController>(s);
             return email && !email->hasBindEmail() && email->bindedEmail().isEmpty() &&
                    !email->myBlock;
         }},
        {"the desktop log-in confirmation", [] { return ScreenRoutes::scanToLogin("code-7"); },
         [](const Screen& s) {
             auto* confirm = as<ScanToLoginVC>(s);
             return confirm && confirm->scanCode() == "code-7";
         }},
        {"a questionnaire page", [] { return ScreenRoutes::surveyPage("uid-9"); },
         [](const Screen& s) {
             auto* page = as<SurveyPageController>(s);
             // The expected address comes from the page's own `addressFor`, so the check follows
             // however the page builds its address from the uid.
             return page && page->url() == QUrl(SurveyPageController::addressFor("uid-9"));
         }},
        {"the profile form before a questionnaire",
         [] { return ScreenRoutes::profileForm(QStringLiteral("出行调查"), "1"); },
         [](const Screen& s) {
             // The title and source flag must both reach the form; "1" is the value this case
             // passes as the opener.
             auto* form = as<persondetailViewController>(s);
             return form && form->titleStr() == QStringLiteral("出行调查") &&
                    form->fromViewcontroller() == "1";
         }},
        {"the avatar page", [record] { return ScreenRoutes::avatarPage(record); },
         [](const Screen& s) { return as<AvatarVC>(s) != nullptr; }},
        {"the nickname page", [record] { return ScreenRoutes::nicknamePage(record); },
         [](const Screen& s) { return as<ReplaceNickNameViewController>(s) != nullptr; }},
        {"the site's announcements", [] { return ScreenRoutes::siteAnnouncements(); },
         [](const Screen& s) { return as<SiteAnnouncementVC>(s) != nullptr; }},
        {"the notifications", [] { return ScreenRoutes::notifications(); },
         [](const Screen& s) { return as<NotificationViewController>(s) != nullptr; }},
        {"the invitation page", [] { return ScreenRoutes::inviteFriend(); },
         [](const Screen& s) { return as<InviteFriendVC>(s) != nullptr; }},
        {"an activity's detail", [] { return ScreenRoutes::announcementDetail("<p>详情</p>"); },
         [](const Screen& s) {
             auto* detail = as<AnnounceMentDetailVC>(s);
             return detail && detail->info() == QStringLiteral("<p>详情</p>");
         }},
        {"the discussion groups", [] { return ScreenRoutes::discussionGroups(); },
         [](const Screen& s) { return as<NewDiscussionGroupVC>(s) != nullptr; }},
        {"the coin detail", [] { return ScreenRoutes::goldCoinDetail(); },
         [](const Screen& s) { return as<AccountViewController>(s) != nullptr; }},
        {"the exchange information", [] { return ScreenRoutes::exchangeInfo(); },
         [](const Screen& s) { return as<DuihuanViewController>(s) != nullptr; }},
    };
}

// The tab shell's pages may ask as they are made: the sandbox answers.
class Routes : public SandboxFixture {};

TEST_F(Routes, EachRouteTheAppRegistersOpensItsAreasScreenWithWhatTheOpenerGave) {
    AppScreens::registerAll();
    QStringList handedBack;
    for (const RouteCase& route : routes(handedBack)) {
        const Screen screen = route.open();
        // A null screen stops the whole test. Later routes are then not tried, and the
        // `handedBack` check is not reached.
        ASSERT_TRUE(screen) << route.name;
        EXPECT_TRUE(route.isRight(screen)) << route.name;
    }
    // The binding screen hands the bound number to the opener's block.
    EXPECT_EQ(handedBack, QStringList{"13900000000"});
}

// `reset` empties the registrations, so this test does not depend on whether an earlier test
// called `registerAll`.
TEST_F(Routes, AnUnregisteredRouteOpensAPlainStandIn) {
    ScreenRoutes::reset();
    QStringList handedBack;
    for (const RouteCase& route : routes(handedBack)) {
        const Screen screen = route.open();
        ASSERT_TRUE(screen) << route.name;
        EXPECT_EQ(dynamic_cast<BaseViewController*>(screen.get()), nullptr) << route.name;
        EXPECT_FALSE(route.isRight(screen)) << route.name;
    }
}

} // namespace
