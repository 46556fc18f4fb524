#pragma once

#include "common/screens/BaseViewController.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "net/Config.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/DemoAccounts.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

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
        sandbox().addRoute("GET", QStringLiteral("/sentinel"), [](const sandbox::RecordedRequest&) {
            return sandbox::Reply::text(200, QStringLiteral("ok"));
        });
    }

    // Runs one request to the sandbox and waits for its answer: what the app started before
    // has reached the sandbox by then, and every block due so far has run.
    void flush() {
        bool answered = false;
        QObject context;
        ns::HttpRequest request;
        request.method = "GET";
        request.url = QUrl(sandbox().rootUrl() + QStringLiteral("sentinel"));
        ns::HttpClient::send(
            request, [&](const ns::HttpResponse&) { answered = true; }, &context);
        EXPECT_TRUE(driver.waitUntil([&] { return answered; }));
        driver.settle();
    }

    void TearDown() override {
        // Uploads may wait for the main thread (their signature reads the settings store).
        auto& storage = svc::ObjectStorageClient::sharedClient();
        EXPECT_TRUE(support::waitUntil([&] { return storage.waitForDone(0); }, 60000));
        storage.reset();
        svc::SocialClient::install(nullptr);
        ScreenRoutes::reset();
        SandboxFixture::TearDown();
    }

    template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> screen, const QString& title) {
        host = std::make_shared<HostScreen>();
        host->setTitle(QStringLiteral("我的"));
        nav = driver.showInNavigation(host);
        // The tab shell's bars: opaque red, views start below them.
        ui::NavigationBar* bar = nav->navigationBar();
        bar->setBarTintColor(AppColors::red);
        bar->setBackgroundColor(AppColors::red);
        bar->setTranslucent(false);
        bar->setBarStyle(ui::BarStyle::Black);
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
