/*
 * Routes PushClient's process-wide instance through a service slot that falls back to a
 * ScriptedPushClient.
 */
#include "platform/services/PushClient.h"

#include "platform/services/ScriptedPushClient.h"
#include "platform/services/ServiceSlot.h"

namespace svc {

using PushSlot = ServiceSlot<PushClient, ScriptedPushClient>;

PushClient& PushClient::shared() {
    return PushSlot::shared();
}

void PushClient::install(std::shared_ptr<PushClient> client) {
    PushSlot::install(std::move(client));
}

} // namespace svc
