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
};

} // namespace svc
