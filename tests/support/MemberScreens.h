#pragma once

#include "common/screens/BaseViewController.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QString>
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// A logged-in member's screens against the sandbox: a host screen ("我的") as the root of a
// navigation stack, onto which a test pushes the screen it drives (or presents it from the host),
// with the loading overlay installed and the member's token stored. Set the options before
// SetUp.
class MemberScreens : public SandboxFixture {
public:
    // The screen the driven screens are pushed onto or presented from.
    class HostScreen : public BaseViewController {};

    using SandboxFixture::sandbox;
    using SandboxFixture::scriptJson;

    void SetUp() override;
    void TearDown() override;
    // A fresh sandbox and screen stack for the next case of a table.
    void startAgain();

    template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> pushed, const QString& title) {
        pushScreen(pushed, title);
        return pushed;
    }
    template <typename T>
    std::shared_ptr<T> present(std::shared_ptr<T> presented, const QString& title) {
        presentScreen(presented, title);
        return presented;
    }
    // Only the host is shown: nothing pushed onto it, nothing presented from it.
    bool onlyHostShown() const;
    bool alertTitled(const QString& title) const;
    // Answers the front alert when it has `button`.
    void answerIfShown(const QString& button) const;

    // Options, set before SetUp.
    QString token = QStringLiteral("tok-member");
    bool withDemoData = false;   // the sandbox answers what nothing scripted from its data/
    bool withAppScreens = false; // every screen route leads to the app's own screen
    QString memberId;            // stored as the member's id when not empty

    support::ScreenDriver driver;
    std::shared_ptr<ui::ViewController> screen; // the last screen pushed or presented
    std::shared_ptr<HostScreen> host;
    std::shared_ptr<ui::NavigationController> nav;

private:
    void pushScreen(const std::shared_ptr<ui::ViewController>& pushed, const QString& title);
    void presentScreen(const std::shared_ptr<ui::ViewController>& presented, const QString& title);
};
