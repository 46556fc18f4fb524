// The scripted social client's log-in and profile query, and the platform sheet it shows in
// place of a platform's own log-in page.
#include "platform/services/PlatformLoginSheet.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using LoginOutcome = svc::PlatformLoginResponse::Outcome;

// Holds every log-in and profile response a test receives, in the order they arrive.
struct Answers {
    std::vector<svc::PlatformLoginResponse> logins;
    std::vector<svc::PlatformProfileResponse> profiles;
};

// The lambda captures the shared_ptr by value, so the Answers stays alive as long as any copy of
// the completion does. Each response is appended, so a test can count the answers as well as read
// them.
svc::SocialClient::LoginCompletion collect(const std::shared_ptr<Answers>& answers) {
    return [answers](const svc::PlatformLoginResponse& r) { answers->logins.push_back(r); };
}

} // namespace

// Log-in with a window shows one sheet and answers nothing until its sign-in button is tapped. The
// answer then comes later, so the test waits for the completion instead of reading it at once.
TEST(PlatformLoginSheet, NamesThePlatformAndSignsInWithTheDemoAccount) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ui::ViewController>());
    svc::ScriptedSocialClient social;
    auto answers = std::make_shared<Answers>();

    social.loginWithPlatform(QStringLiteral("wxsession"), screen.get(), collect(answers));

    // The completion has not run during the call: the answer waits for a choice on the sheet.
    EXPECT_TRUE(answers->logins.empty());
    // visibleSheets is static and shared, so exactly one sheet must be showing now.
    ASSERT_EQ(svc::PlatformLoginSheet::visibleSheets().size(), 1u);
    EXPECT_TRUE(driver.hasText(QStringLiteral("微信登录")));
    ASSERT_TRUE(driver.tap(driver.findButton(svc::PlatformLoginSheet::SignInTitle)));
    ASSERT_TRUE(driver.waitUntil([&] { return !answers->logins.empty(); }));

    ASSERT_EQ(answers->logins.size(), 1u);
    const auto& login = answers->logins.front();
    EXPECT_EQ(login.outcome, LoginOutcome::Success);
    // The demo account's fields are built from the platform key: "wxsession" gives the usid
    // "demo-wxsession-user" and the token "demo-wxsession-token".
    EXPECT_EQ(login.account.usid, QStringLiteral("demo-wxsession-user"));
    EXPECT_EQ(login.account.accessToken, QStringLiteral("demo-wxsession-token"));
    EXPECT_EQ(login.account.userName, QStringLiteral("演示用户"));
    EXPECT_TRUE(login.account.iconURL.endsWith(u"/social/avatar.png"));
    // Once answered, the sheet is gone from visibleSheets.
    EXPECT_TRUE(svc::PlatformLoginSheet::visibleSheets().empty());
    // Only the log-in itself is recorded, with the platform key as its only argument. Showing the
    // sheet and tapping it add no calls.
    EXPECT_EQ(social.calls(), (QList<svc::ServiceCall>{{"loginWithPlatform", {"wxsession"}}}));

    // The demo account's profile carries its picture.
    std::optional<svc::PlatformProfileResponse> profile;
    social.requestUserProfile(QStringLiteral("wxsession"),
                              [&](const svc::PlatformProfileResponse& r) { profile = r; });
    // Even for the demo account, the profile is answered after the call returns, never inside it.
    EXPECT_FALSE(profile);
    ASSERT_TRUE(driver.waitUntil([&] { return profile.has_value(); }));
    EXPECT_TRUE(profile->succeeded);
    // The profile's picture URL is the same iconURL that the log-in gave.
    EXPECT_EQ(profile->data.value("profile_image_url").toString(), login.account.iconURL);
}

// Two platforms are asked in turn. The first sheet is answered with its Cancel button and the
// second with a tap sent to its recognizers. By then the first sheet is gone, so only one is
// visible.
TEST(PlatformLoginSheet, CancellingOrTappingOutsideCancels) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ui::ViewController>());
    svc::ScriptedSocialClient social;
    auto answers = std::make_shared<Answers>();

    social.loginWithPlatform(QStringLiteral("qq"), screen.get(), collect(answers));
    EXPECT_TRUE(driver.hasText(QStringLiteral("QQ登录")));
    ASSERT_TRUE(driver.tap(driver.findButton(svc::PlatformLoginSheet::CancelTitle)));
    social.loginWithPlatform(QStringLiteral("sina"), screen.get(), collect(answers));
    EXPECT_TRUE(driver.hasText(QStringLiteral("微博登录")));
    ASSERT_EQ(svc::PlatformLoginSheet::visibleSheets().size(), 1u);
    ASSERT_TRUE(svc::PlatformLoginSheet::visibleSheets().front()->deliverTapToRecognizers());

    // Both answers arrive, and the loop checks that each is a cancellation.
    ASSERT_TRUE(driver.waitUntil([&] { return answers->logins.size() == 2; }));
    for (const auto& r : answers->logins) {
        EXPECT_EQ(r.outcome, LoginOutcome::Cancelled);
        // A cancelled response carries an empty account.
        EXPECT_TRUE(r.account.usid.isEmpty());
    }
    EXPECT_TRUE(svc::PlatformLoginSheet::visibleSheets().empty());
    // No log-in succeeded here, so there is no profile to give.
    std::optional<svc::PlatformProfileResponse> profile;
    // A profile asked for a platform with no successful log-in still gets a later answer, but a
    // failed one with no data.
    social.requestUserProfile(QStringLiteral("qq"),
                              [&](const svc::PlatformProfileResponse& r) { profile = r; });
    ASSERT_TRUE(driver.waitUntil([&] { return profile.has_value(); }));
    EXPECT_FALSE(profile->succeeded);
    EXPECT_TRUE(profile->data.isEmpty());
}

// With a log-in and a profile scripted for "qq", no sheet is shown. Both scripted answers still
// arrive only after their calls return.
TEST(PlatformLoginSheet, ScriptedAnswersComeLaterWithoutTheSheet) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ui::ViewController>());
    svc::ScriptedSocialClient social;
    svc::PlatformLoginResponse scripted;
    scripted.outcome = LoginOutcome::Success;
    scripted.account = {QStringLiteral("u1"), QStringLiteral("t1"), QStringLiteral("小明"), {}};
    social.scriptLogin(QStringLiteral("qq"), scripted);
    social.scriptProfile(QStringLiteral("qq"), {true, {{"profile_image_url", "http://x/p.png"}}});
    auto answers = std::make_shared<Answers>();

    social.loginWithPlatform(QStringLiteral("qq"), screen.get(), collect(answers));
    std::optional<svc::PlatformProfileResponse> profile;
    social.requestUserProfile(QStringLiteral("qq"),
                              [&](const svc::PlatformProfileResponse& r) { profile = r; });

    EXPECT_TRUE(answers->logins.empty());
    EXPECT_FALSE(profile);
    EXPECT_TRUE(svc::PlatformLoginSheet::visibleSheets().empty());
    ASSERT_TRUE(driver.waitUntil([&] { return !answers->logins.empty() && profile; }));
    // The scripted account comes back as given, with "u1" as its usid.
    EXPECT_EQ(answers->logins.front().account.usid, QStringLiteral("u1"));
    EXPECT_EQ(profile->data.value("profile_image_url").toString(),
              QStringLiteral("http://x/p.png"));
}

// Without a view controller there is nowhere to show a sheet, and the log-in is answered later
// with Failed. No driver is made here, so the test uses support::waitUntil.
TEST(PlatformLoginSheet, WithoutAWindowTheLogInFails) {
    svc::ScriptedSocialClient social;
    auto answers = std::make_shared<Answers>();

    social.loginWithPlatform(QStringLiteral("qq"), nullptr, collect(answers));

    EXPECT_TRUE(answers->logins.empty());
    ASSERT_TRUE(support::waitUntil([&] { return !answers->logins.empty(); }));
    EXPECT_EQ(answers->logins.front().outcome, LoginOutcome::Failed);
}

// The driver, the window and the client all end at the block's close while the sheet is still
// unanswered. The completion then still gets Cancelled, which is why answers lives outside the
// block.
TEST(PlatformLoginSheet, SheetGoneUnansweredCountsAsCancelled) {
    auto answers = std::make_shared<Answers>();
    {
        support::ScreenDriver driver;
        auto screen = driver.show(std::make_shared<ui::ViewController>());
        svc::ScriptedSocialClient social;
        social.loginWithPlatform(QStringLiteral("sina"), screen.get(), collect(answers));
        ASSERT_EQ(svc::PlatformLoginSheet::visibleSheets().size(), 1u);
    } // the window closes with the sheet on it
    ASSERT_TRUE(support::waitUntil([&] { return !answers->logins.empty(); }));
    EXPECT_EQ(answers->logins.front().outcome, LoginOutcome::Cancelled);
}
