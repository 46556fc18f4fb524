/*
 * Reaches the process-wide reporter through a ServiceSlot whose default, until install replaces
 * it, is a ScriptedAnalytics.
 */
#include "platform/services/Analytics.h"

#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ServiceSlot.h"

namespace svc {

using AnalyticsSlot = ServiceSlot<Analytics, ScriptedAnalytics>;

Analytics& Analytics::shared() {
    return AnalyticsSlot::shared();
}

void Analytics::install(std::shared_ptr<Analytics> analytics) {
    AnalyticsSlot::install(std::move(analytics));
}

} // namespace svc
