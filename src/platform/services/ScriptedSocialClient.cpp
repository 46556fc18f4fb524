/*
 * Implements the scripted social client. Each call is recorded, while installed apps and URL
 * handling are switches that tests set. Sharing keeps every panel and lets choose() play the
 * member's pick. Log-ins and profile queries first look up per-platform scripts. Unscripted
 * log-ins open a PlatformLoginSheet, and successful ones store the account in a map shared with
 * pending sheets, which later profile queries read. Every completion is posted to the main thread
 * through Dispatch rather than run inside the call.
 */
#include "platform/services/ScriptedSocialClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Settings.h"
#include "platform/services/PlatformLoginSheet.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace svc {

void ScriptedSocialClient::configure(const SocialConfiguration& c) {
    configuration_ = c;
    record(QStringLiteral("configure"),
           {c.appKey, c.logEnabled ? QStringLiteral("1") : QStringLiteral("0"), c.qqAppId,
            c.qqAppKey, c.qqUrl, c.wechatAppId, c.wechatAppSecret, c.wechatUrl, c.weiboRedirectUrl,
            c.qqWebLoginWhenNotInstalled ? QStringLiteral("1") : QStringLiteral("0")});
}

bool ScriptedSocialClient::isInstalled(App app) const {
    // Only apps set through setInstalled() count as installed; none are by default.
    record(QStringLiteral("isInstalled"), {nameOf(app)});
    return installed_.contains(app);
}

bool ScriptedSocialClient::handleOpenURL(const QUrl& url) {
    record(QStringLiteral("handleOpenURL"), {url.toString()});
    return takesUrls_;
}

void ScriptedSocialClient::applicationDidBecomeActive() {
    record(QStringLiteral("applicationDidBecomeActive"));
}

void ScriptedSocialClient::setInstalled(App app, bool installed) {
    if (installed)
        installed_.insert(app);
    else
        installed_.remove(app);
}

// ---- Sharing ----

void ScriptedSocialClient::presentSharePanel(const SharePanel& panel, ShareCompletion completion) {
    QStringList targets;
    for (const auto platform : panel.platforms)
        targets << nameOf(platform);
    record(QStringLiteral("presentSharePanel"),
           {configuration_.appKey, panel.shareText, targets.join(QLatin1Char(','))});
    sharePanels_.append(panel);
    shareCompletion_ = std::move(completion);
    // A new panel replaces any pending completion, which is then dropped without running.
    panelOpen_ = true;
}

bool ScriptedSocialClient::choose(SharePlatform platform, bool succeeded) {
    // panelOpen_ is set only after a panel was appended, so constLast() always has a panel to read
    // here.
    if (!panelOpen_ || !sharePanels_.constLast().platforms.contains(platform))
        return false;
    for (const auto& content : sharePanels_.constLast().contents) {
        // Only the first content for the chosen platform is recorded. With none, nothing is
        // recorded, but the completion still runs.
        if (content.platform != platform)
            continue;
        record(QStringLiteral("share"),
               {nameOf(platform), content.url, content.title, content.text,
                content.image.isNull() ? QString() : QStringLiteral("image")});
        break;
    }
    panelOpen_ = false;
    // The completion is taken out before it runs, so a completion that presents a new panel keeps
    // that panel's own completion.
    auto completion = std::move(shareCompletion_);
    shareCompletion_ = nullptr;
    if (completion)
        completion(platform, succeeded);
    return true;
}

} // namespace svc

namespace svc {

void ScriptedSocialClient::loginWithPlatform(const QString& platformName,
                                             ui::ViewController* presenter,
                                             LoginCompletion completion) {
    record(QStringLiteral("loginWithPlatform"), {platformName});
    // Captures the shared account map rather than this, so a sheet answered after the client was
    // replaced still stores into a live map.
    auto finish = [accounts = accounts_, platformName,
                   completion = std::move(completion)](const PlatformLoginResponse& response) {
        if (response.succeeded())
            accounts->insert(platformName, response.account);
        // Posted rather than run directly, so even a scripted answer reaches the completion after
        // loginWithPlatform returns.
        ns::Dispatch::main([completion, response] {
            if (completion)
                completion(response);
        });
    };
    if (auto scripted = loginScripts_.constFind(platformName); scripted != loginScripts_.cend()) {
        finish(*scripted);
        return;
    }
    ui::Window* window = nullptr;
    // The presenter's window is used only when its view is loaded. Otherwise, or when that view
    // has no window, the key window is used.
    if (presenter && presenter->isViewLoaded())
        window = presenter->view()->uiWindow();
    if (!window)
        window = ui::Window::keyWindow();
    if (!window) {
        finish(PlatformLoginResponse{}); // nothing to sign in with: failed
        return;
    }
    auto* sheet = new PlatformLoginSheet(platformName, [platformName, finish](bool signIn) {
        PlatformLoginResponse response;
        // A cancel maps to Cancelled with no account, so finish() stores nothing.
        response.outcome = signIn ? PlatformLoginResponse::Outcome::Success
                                  : PlatformLoginResponse::Outcome::Cancelled;
        if (signIn)
            response.account = demoAccount(platformName);
        finish(response);
    });
    sheet->showInWindow(window);
}

void ScriptedSocialClient::requestUserProfile(const QString& platformName,
                                              ProfileCompletion completion) {
    record(QStringLiteral("requestUserProfile"), {platformName});
    PlatformProfileResponse response;
    if (auto scripted = profileScripts_.constFind(platformName);
        scripted != profileScripts_.cend()) {
        response = *scripted;
    } else if (auto account = accounts_->constFind(platformName); account != accounts_->cend()) {
        response.succeeded = true;
        response.data.insert(QStringLiteral("screen_name"), account->userName);
        // An account without a picture URL gets no profile_image_url key at all.
        if (!account->iconURL.isEmpty())
            response.data.insert(QStringLiteral("profile_image_url"), account->iconURL);
    }
    ns::Dispatch::main([completion = std::move(completion), response] {
        if (completion)
            completion(response);
    });
}

void ScriptedSocialClient::scriptLogin(const QString& platformName,
                                       PlatformLoginResponse response) {
    loginScripts_.insert(platformName, std::move(response));
}

void ScriptedSocialClient::scriptProfile(const QString& platformName,
                                         PlatformProfileResponse response) {
    profileScripts_.insert(platformName, std::move(response));
}

void ScriptedSocialClient::clearScripts() {
    loginScripts_.clear();
    profileScripts_.clear();
}

PlatformAccount ScriptedSocialClient::demoAccount(const QString& platformName) {
    // The demo picture is served by the sandbox that plays the application server.
    QString root = ns::Settings::value(QStringLiteral("server_root"),
                                       QStringLiteral("http://127.0.0.1:8080/"));
    // A root set without a trailing slash gains one, so the picture path always joins as
    // <root>/social/avatar.png.
    if (!root.endsWith(u'/'))
        root += u'/';
    return PlatformAccount{QStringLiteral("demo-%1-user").arg(platformName),
                           QStringLiteral("demo-%1-token").arg(platformName),
                           QStringLiteral("演示用户"), root + QStringLiteral("social/avatar.png")};
}

} // namespace svc
