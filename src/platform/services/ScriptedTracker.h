#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/Tracker.h"

namespace svc {

// The tracker of this system: it reports nowhere and records every call.
class ScriptedTracker : public Tracker, public CallRecorder {
public:
    void applicationDidBecomeActive() override {
        record(QStringLiteral("applicationDidBecomeActive"));
    }
    void applicationWillResignActive() override {
        record(QStringLiteral("applicationWillResignActive"));
    }
    void addUser(const QString& userId) override { record(QStringLiteral("addUser"), {userId}); }
};

} // namespace svc
