#pragma once

#include "sandbox/SandboxServer.h"

#include <memory>

namespace sandbox {

class Discussion;

// Plays the follow-up questions' threads: "getAskDetail" answers the reply named by
// "parent_post_id" with its comments, as the discussion's topics hold it, and code 0 with a
// text when there is no such reply.
class FollowUps {
public:
    static void installOn(SandboxServer& server, std::shared_ptr<const Discussion> discussion);

    static Reply askDetail(const Discussion& discussion, const RecordedRequest& request);
};

} // namespace sandbox
