/*
 * Keeps the process-wide Tracker in a ServiceSlot; until another is installed, shared() makes a
 * ScriptedTracker.
 */
#include "platform/services/Tracker.h"

#include "platform/services/ScriptedTracker.h"
#include "platform/services/ServiceSlot.h"

namespace svc {

using TrackerSlot = ServiceSlot<Tracker, ScriptedTracker>;

Tracker& Tracker::shared() {
    return TrackerSlot::shared();
}

void Tracker::install(std::shared_ptr<Tracker> tracker) {
    TrackerSlot::install(std::move(tracker));
}

} // namespace svc
