#pragma once

#include <QString>
#include <memory>

namespace svc {

// The usage-analytics reporter: started once at launch, then told when screens that report a
// page appear and disappear. Main thread only.
class Analytics {
public:
    virtual ~Analytics() = default;

    // The installed reporter; a ScriptedAnalytics until one is installed.
    static Analytics& shared();
    // Replaces the process-wide reporter; nullptr makes a fresh default on next use.
    static void install(std::shared_ptr<Analytics> analytics);

    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setAppVersion(const QString& version) = 0;
    virtual void start(const QString& appKey, int reportPolicy, const QString& channelId) = 0;
    virtual void updateOnlineConfig() = 0;
    virtual void beginPage(const QString& page) = 0;
    virtual void endPage(const QString& page) = 0;
};

} // namespace svc
