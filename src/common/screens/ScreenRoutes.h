#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class ViewController;
}

// The screens one part of the app opens but another part owns. Shared code and the feature
// areas never include another area's screen: they ask a route here, and the app registers every
// route's maker at start-up (`AppScreens::registerAll`). Until a maker is registered a route
// makes a plain untitled stand-in. The caller titles and pushes what it gets.
namespace ScreenRoutes {

using Screen = std::shared_ptr<ui::ViewController>;
using Maker = std::function<Screen()>;
// Hands a value the opened screen settled on (a bound number, a new nickname) back to the opener.
using ValueBlock = std::function<void(const QString&)>;

// One route: the maker its owner registered, or the stand-in.
template <typename... Args> class Route {
public:
    using Make = std::function<Screen(Args...)>;
    void set(Make make) { make_ = std::move(make); }
    Screen operator()(Args... args) const { return make_ ? make_(args...) : standIn(); }
    void reset() { make_ = nullptr; }

private:
    static Screen standIn();
    Make make_;
};

Screen makeStandIn();
template <typename... Args> Screen Route<Args...>::standIn() {
    return makeStandIn();
}

// The password log-in screen, titled by the caller.
void setLoginViewControllerMaker(Maker maker);
Screen makeLoginViewController();

// The sign-up chain's first screen as the root of its own navigation stack.
void setRegisterViewControllerMaker(Maker maker);
Screen makeRegisterViewController();

// The start page for signed-out members, which screens make the window's root (in a new
// navigation stack) after their log-in-failure alert.
void setFirstPageViewControllerMaker(Maker maker);
Screen makeFirstPageViewController();

// The member's account page (pushed by the "me" page, which titles it "个人中心").
void setAccountDetailViewControllerMaker(Maker maker);
Screen makeAccountDetailViewController();

// The four-tab shell, made the window's root after a log-in or a sign-up.
extern Route<> tabShell;

// The code-binding screen of a phone number or an e-mail address: `bound` is the one bound now
// (empty when none); `onBound`, when set, receives the newly bound value before the screen pops.
enum class Binding { Phone, Email };
extern Route<Binding, const QString& /*bound*/, ValueBlock /*onBound*/> binding;
// The desktop log-in confirmation for a scanned code, presented over the scanning screen.
extern Route<const QString& /*code*/> scanToLogin;

// The questionnaire's web page for the member's survey id "my_uid".
extern Route<const QString& /*myUid*/> surveyPage;

// The member's profile form. `titleStr` is the questionnaire title it continues to (the form
// then opens that questionnaire after a save), `from` the form's "fromViewcontroller" mark.
extern Route<const std::optional<QString>& /*titleStr*/, const QString& /*from*/> profileForm;
// The avatar choice; `onChosen` runs once the new avatar's name is stored.
extern Route<ValueBlock /*onChosen*/> avatarPage;
// The nickname form; `onChanged` receives the new nickname.
extern Route<ValueBlock /*onChanged*/> nicknamePage;
// The site's announcements, the member's notifications, the invitation page.
extern Route<> siteAnnouncements;
extern Route<> notifications;
extern Route<> inviteFriend;
// An announcement's or an activity's detail, showing `info` (HTML from the server).
extern Route<const QString& /*info*/> announcementDetail;

// The discussion groups the member belongs to.
extern Route<> discussionGroups;

// The coin account's detail, and the member's exchange information ("兑换信息").
extern Route<> goldCoinDetail;
extern Route<> exchangeInfo;

// Forgets every registered maker.
void reset();

} // namespace ScreenRoutes
