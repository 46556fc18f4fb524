#pragma once

#include <QString>
#include <memory>

namespace svc {

// The recommendation and behaviour tracker: told of the application's activity and of each
// member who logs in. Main thread only.
class Tracker {
public:
    virtual ~Tracker() = default;

    // The installed tracker; a ScriptedTracker until one is installed.
    static Tracker& shared();
    // Replaces the process-wide tracker; nullptr makes a fresh default on next use.
    static void install(std::shared_ptr<Tracker> tracker);

    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    // After a log-in: the member id (password log-in) or the platform's user id (QQ, WeChat,
    // Weibo).
    virtual void addUser(const QString& userId) = 0;
};

} // namespace svc
