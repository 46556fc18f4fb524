#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/SocialClient.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace svc {

// The social client of this system: QQ, WeChat and Weibo are never installed here unless a test
// says so, and no URL is taken unless a test says so. Records every call (the configuration's
// keys in memory only; of a log-in or profile query only the platform name).
//
// A log-in on a platform answers its scripted response. Without one, the platform sheet
// (PlatformLoginSheet) opens over the presenting screen's window and the person signs in with
// the sandbox's demo account (demoAccount) or cancels; without a window the log-in fails. A
// profile query answers its scripted response; without one, the profile of the account of the
// platform's last successful log-in here (its user name and picture), or a failure when there
// was none. Nothing is ever answered inside the call.
class ScriptedSocialClient : public SocialClient, public CallRecorder {
public:
    void configure(const SocialConfiguration& configuration) override;
    bool isInstalled(App app) const override;
    bool handleOpenURL(const QUrl& url) override;
    void applicationDidBecomeActive() override;
    void loginWithPlatform(const QString& platformName, ui::ViewController* presenter,
                           LoginCompletion completion) override;
    void requestUserProfile(const QString& platformName, ProfileCompletion completion) override;

    // Every later log-in on the platform ends with `response`, without the sheet.
    void scriptLogin(const QString& platformName, PlatformLoginResponse response);
    // Every later profile query on the platform answers `response`.
    void scriptProfile(const QString& platformName, PlatformProfileResponse response);
    void clearScripts();

    // The sandbox's demo account on a platform (documented in sandbox/README.md): user id
    // "demo-<platform>-user", access token "demo-<platform>-token", user name "演示用户" and the
    // sandbox's demo picture "<server root>social/avatar.png".
    static PlatformAccount demoAccount(const QString& platformName);

    void setInstalled(App app, bool installed);
    void setTakesUrls(bool takes) { takesUrls_ = takes; }
    const SocialConfiguration& configuration() const { return configuration_; }

private:
    SocialConfiguration configuration_;
    QHash<QString, PlatformLoginResponse> loginScripts_;
    QHash<QString, PlatformProfileResponse> profileScripts_;
    // By platform, of the last successful log-in. Shared with open sheets, which may answer
    // after this client was replaced.
    std::shared_ptr<QHash<QString, PlatformAccount>> accounts_ =
        std::make_shared<QHash<QString, PlatformAccount>>();
    QSet<App> installed_;
    bool takesUrls_ = false;

    // ---- Sharing: no panel is drawn; each panel is kept and recorded as "presentSharePanel"
    // (the configured application key, the default text, the targets), and choose() plays the
    // member's pick, recorded as "share" (target, URL, title, text, "image" when one is sent).
public:
    void presentSharePanel(const SharePanel& panel, ShareCompletion completion) override;
    // Every panel presented, oldest first.
    const QList<SharePanel>& sharePanels() const { return sharePanels_; }
    // The member picks a target of the last panel: posts its content and runs the completion
    // with `succeeded`. Answers false when no panel is open or it has no such target.
    bool choose(SharePlatform platform, bool succeeded = true);

private:
    QList<SharePanel> sharePanels_;
    ShareCompletion shareCompletion_;
    bool panelOpen_ = false;
};

} // namespace svc
