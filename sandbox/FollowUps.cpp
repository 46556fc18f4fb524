/*
 * Answers "getAskDetail" from the shared Discussion: the reply whose id is "parent_post_id" comes
 * back under "data" with code 1, and a missing one gives code 0 with a message.
 */
#include "sandbox/FollowUps.h"

#include "sandbox/Discussion.h"

namespace sandbox {

void FollowUps::installOn(SandboxServer& server, std::shared_ptr<const Discussion> discussion) {
    server.handle(QStringLiteral("getAskDetail"), [discussion](const RecordedRequest& request) {
        return askDetail(*discussion, request);
    });
}

Reply FollowUps::askDetail(const Discussion& discussion, const RecordedRequest& request) {
    const std::optional<QJsonObject> reply =
        discussion.replyById(request.parameter(QStringLiteral("parent_post_id")).toInt());
    if (!reply)
        return Reply::json({{"code", 0}, {"txt", QStringLiteral("该追问已不存在")}});
    return Reply::json({{"code", 1}, {"txt", QString()}, {"data", *reply}});
}

} // namespace sandbox
