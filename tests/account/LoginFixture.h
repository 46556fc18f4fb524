#pragma once

#include "account/LoginViewController.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/ScreenRoutes.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/services/ScriptedTracker.h"
#include "platform/ui/NavigationController.h"
#include "support/ParameterOrder.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringList>
#include <memory>

namespace logintest {

// The screen under the log-in screen: what the tab shell or the start page would be.
class HostScreen : public BaseViewController {};

// Keeps every write of the watched keys, and every tracker call, in one sequence, so a test reads
// the order in which the screen wrote them.
struct WriteLog {
    QStringList entries;
};

class RecordingTracker : public svc::ScriptedTracker {
public:
    explicit RecordingTracker(std::shared_ptr<WriteLog> log) : log_(std::move(log)) {}
    void addUser(const QString& userId) override {
        svc::ScriptedTracker::addUser(userId);
        log_->entries << QStringLiteral("addUser:") + userId;
    }

private:
    std::shared_ptr<WriteLog> log_;
};

class LoginFixture : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        social = std::make_shared<svc::ScriptedSocialClient>();
        svc::SocialClient::install(social);
        tracker = std::make_shared<RecordingTracker>(writes);
        svc::Tracker::install(tracker);
        sandbox().addRoute("GET", QStringLiteral("/sentinel"), [](const sandbox::RecordedRequest&) {
            return sandbox::Reply::text(200, QStringLiteral("ok"));
        });
    }

    void TearDown() override {
        // A log-in's summary outlives the screens that closed before it: every request has its
        // answer before the sandbox stops, so none fails into the next test.
        EXPECT_TRUE(driver.waitUntil([] { return ns::HttpClient::underWay() == 0; }));
        driver.settle();
        // Uploads may wait for the main thread (their signature reads the settings store).
        auto& storage = svc::ObjectStorageClient::sharedClient();
        EXPECT_TRUE(support::waitUntil([&] { return storage.waitForDone(0); }, 60000));
        storage.reset();
        SandboxFixture::TearDown();
    }

    // The log-in screen titled "登录", presented in its own navigation stack over a host screen,
    // as the log-in gate opens it.
    std::shared_ptr<LoginViewController> presentLogin() {
        host = std::make_shared<HostScreen>();
        host->setTitle(QStringLiteral("首页"));
        driver.showInNavigation(host);
        auto login = std::make_shared<LoginViewController>();
        login->setTitle(QStringLiteral("登录"));
        host->presentViewController(std::make_shared<ui::NavigationController>(login), false);
        driver.settle();
        return login;
    }

    // The log-in screen titled "直接登录", pushed onto the host's stack, as the start page does.
    std::shared_ptr<LoginViewController> pushLogin() {
        host = std::make_shared<HostScreen>();
        host->setTitle(QStringLiteral("首页"));
        auto nav = driver.showInNavigation(host);
        auto login = std::make_shared<LoginViewController>();
        login->setTitle(QStringLiteral("直接登录"));
        nav->pushViewController(login, false);
        driver.settle();
        return login;
    }

    // Whether the log-in screen still stands over the host.
    bool loginPresented() const { return host && host->presentedViewController() != nullptr; }

    void watchWrites(const QStringList& keys) {
        for (const QString& key : keys)
            defaults().addObserver(
                &observerContext, key,
                [log = writes, key](const auto&, const auto&) { log->entries << key; });
    }

    static ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }
    static std::optional<QString> stored(const QString& key) {
        return defaults().stringForKey(key);
    }

    // A reply body of the sandbox's demo data.
    static QJsonObject demoReply(const QString& action) {
        QFile file(QStringLiteral(POLLMINT_SANDBOX_DIR "/data/") + action +
                   QStringLiteral(".json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << action.toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Runs one request to the sandbox and waits for its answer; requests the app started before
    // reach the sandbox first, so afterwards the records show whether any was sent.
    void flushRequests() {
        bool answered = false;
        ns::HttpRequest request;
        request.method = "GET";
        request.url = QUrl(sandbox().rootUrl() + QStringLiteral("sentinel"));
        ns::HttpClient::send(
            request, [&](const ns::HttpResponse&) { answered = true; }, &observerContext);
        EXPECT_TRUE(driver.waitUntil([&] { return answered; }));
        driver.settle();
    }

    // The recorded "do.php" requests' actions in order, and GETs of routes by path.
    QStringList actionsSent() const {
        QStringList actions;
        for (const auto& r : const_cast<LoginFixture*>(this)->sandbox().requests())
            if (!r.action.isEmpty())
                actions << r.action;
        return actions;
    }

    // The requests the sandbox's routes answered for paths under the prefix (the pictures of
    // the image host, the platforms' queries).
    QList<sandbox::RecordedRequest> routeRequests(const QString& pathPrefix) {
        QList<sandbox::RecordedRequest> found;
        for (const auto& r : sandbox().requests())
            if (r.action.isEmpty() && r.path.startsWith(pathPrefix))
                found.append(r);
        return found;
    }

    support::ScreenDriver driver;
    std::shared_ptr<HostScreen> host;
    std::shared_ptr<svc::ScriptedSocialClient> social;
    std::shared_ptr<WriteLog> writes = std::make_shared<WriteLog>();
    std::shared_ptr<RecordingTracker> tracker;
    QObject observerContext;
};

using support::parameterOrder;

} // namespace logintest
