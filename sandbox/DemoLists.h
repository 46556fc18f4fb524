#pragma once

#include "sandbox/SandboxServer.h"

#include <QString>

namespace sandbox {

// The demo's paged lists and the pictures of the image host, for running the app by hand.
//
// Each paged action's demo file (<dataDir>/<action>.json) holds the whole list as its "data";
// a request gets the page that starts at its "offset" (page sizes: "myInviteeList" 6,
// "myInvitationReward" and "getNews" 10), and a request past the end gets code 2 with
// "没有更多数据了". "GET /image/avatar/<name>@!w120" serves <dataDir>/avatars/<name>.png (names
// of letters, digits and underscores only; others get 404).
class DemoLists {
public:
    static void installOn(SandboxServer& server, const QString& dataDir);
    // The reply to one page request of an action whose whole list is `all`.
    static Reply page(const QJsonObject& all, qint64 offset, int pageSize);
};

} // namespace sandbox
