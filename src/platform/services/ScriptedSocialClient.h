#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/SocialClient.h"

#include <QSet>

namespace svc {

// The social client of this system: QQ, WeChat and Weibo are never installed here unless a test
// says so, and no URL is taken unless a test says so. Records every call (the configuration's
// keys in memory only).
class ScriptedSocialClient : public SocialClient, public CallRecorder {
public:
    void configure(const SocialConfiguration& configuration) override;
    bool isInstalled(App app) const override;
    bool handleOpenURL(const QUrl& url) override;
    void applicationDidBecomeActive() override;

    void setInstalled(App app, bool installed);
    void setTakesUrls(bool takes) { takesUrls_ = takes; }
    const SocialConfiguration& configuration() const { return configuration_; }

private:
    SocialConfiguration configuration_;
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
