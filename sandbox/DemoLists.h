#pragma once

#include "sandbox/ObjectStore.h"
#include "sandbox/SandboxServer.h"

#include <QString>
#include <memory>

namespace sandbox {

// The demo's paged lists and the pictures of the image host, for running the app by hand.
//
// Each paged action's demo file (<dataDir>/<action>.json) holds the whole list as its "data";
// a request gets the page that starts at its "offset" (page sizes: "myInviteeList" 6,
// "myInvitationReward" and "getNews" 10), and a request past the end gets code 2 with
// "没有更多数据了". "GET /image/avatar/<name>@!w120" serves <dataDir>/avatars/<name>.png (names
// of letters, digits and underscores only); any other avatar is the image host's picture from
// `store` (a member's uploaded avatar), or 404 without a store.
class DemoLists {
public:
    static void installOn(SandboxServer& server, const QString& dataDir,
                          std::shared_ptr<ObjectStore> store = {});
    // The reply to one page request of an action whose whole list is `all`.
    static Reply page(const QJsonObject& all, qint64 offset, int pageSize);
};

} // namespace sandbox
