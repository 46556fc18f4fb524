#pragma once

#include "common/BaseViewController.h"
#include "common/ScreenRoutes.h"
#include "net/Config.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/DemoAccounts.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QDateTime>
#include <memory>

namespace accounttest {

// The screen the account screens are pushed from.
class HostScreen : public BaseViewController {};

// A logged-in member (token "t-1") on a fixed clock, with the sandbox playing the member's
// account; the screen under test is pushed over a host screen titled "我的".
class AccountFixture : public SandboxFixture {
protected:
    static inline const QString kToken = QStringLiteral("t-1");

    void SetUp() override {
        SandboxFixture::SetUp();
        ns::Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        Config::setToken(kToken);
        accounts = sandbox::DemoAccounts::installOn(sandbox());
    }

    void TearDown() override {
        ScreenRoutes::reset();
        SandboxFixture::TearDown();
    }

    template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> screen, const QString& title) {
        host = std::make_shared<HostScreen>();
        host->setTitle(QStringLiteral("我的"));
        nav = driver.showInNavigation(host);
        // The tab shell's bars are opaque: views start below them.
        nav->navigationBar()->setTranslucent(false);
        screen->setTitle(title);
        nav->pushViewController(screen, false);
        driver.settle();
        return screen;
    }

    sandbox::DemoAccounts::Member member() const { return accounts->member(kToken); }

    static ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }
    static std::optional<QString> stored(const QString& key) {
        return defaults().stringForKey(key);
    }

    // Answers the top alert and returns what it showed.
    std::optional<support::ScreenDriver::AlertInfo> takeAlert() {
        if (!driver.waitForAlert())
            return std::nullopt;
        auto alert = driver.topAlert();
        driver.answerAlert(alert->buttons.value(0));
        driver.settle();
        return alert;
    }

    support::ScreenDriver driver;
    std::shared_ptr<HostScreen> host;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<sandbox::DemoAccounts> accounts;
};

} // namespace accounttest
