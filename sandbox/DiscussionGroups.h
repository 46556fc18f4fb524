#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace sandbox {

// Plays the member's discussion groups for the demo, read from files on every request:
//   "myLiveBbs" answers <dataDir>/myLiveBbs.json with each group's counters ("replying",
//       "asking", "replied") counted from its lists, and code 2 (no live group) for the second
//       demo member;
//   "getReplyingTopics" and "getRepliedTopics" page the topics of the group named by "bid"
//       from <dataDir>/discussion/groups/<bid>-replying.json and <bid>-replied.json (arrays of
//       topic ids; each topic's fields come from its topic-<tid>.json);
//   "getAskingList" pages the follow-up questions of <bid>-asking.json (an array of comment
//       ids; each comes from the comments-<tid>.json that holds it, with its topic's fields).
// A page is "offset" and "rows" of the list as "data" "list"; past the end, or for a group
// without lists, code 2.
class DiscussionGroups {
public:
    explicit DiscussionGroups(QString dataDir);

    static std::shared_ptr<DiscussionGroups> installOn(SandboxServer& server,
                                                       const QString& dataDir);

    Reply liveGroups(const RecordedRequest& request) const;
    Reply topics(const RecordedRequest& request, const QString& list) const;
    Reply askingList(const RecordedRequest& request) const;

    // The ids of a group's list ("replying", "asking" or "replied").
    QJsonArray listOf(int bid, const QString& list) const;

private:
    QJsonObject topicRecord(int tid) const;
    QJsonObject followUp(int pid) const;
    QJsonValue readJson(const QString& path) const;

    const QString dataDir_;
};

} // namespace sandbox
