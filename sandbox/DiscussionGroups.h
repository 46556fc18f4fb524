#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <functional>
#include <memory>

namespace sandbox {

// Plays the member's discussion groups for the demo, read from files on every request:
//   "myLiveBbs" answers <dataDir>/myLiveBbs.json with each group's counters ("replying",
//       "asking", "replied") counted from its lists, and code 2 (no live group) for a member
//       that setStartsEmpty names (unset: the second demo member);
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

    // Which tokens' members have no group (unset: the second demo member's).
    void setStartsEmpty(std::function<bool(const QString& token)> startsEmpty);
    // The topics waiting for the member's reply over all its live groups: the home page's
    // count of open topics.
    int openTopics(const QString& token) const;

private:
    bool hasGroups(const QString& token) const;
    // The member's live groups with their counters; empty for a member without groups.
    QJsonArray groupsOf(const QString& token) const;

    QJsonObject topicRecord(int tid) const;
    QJsonObject followUp(int pid) const;
    QJsonValue readJson(const QString& path) const;

    const QString dataDir_;
    mutable QMutex mutex_; // guards startsEmpty_
    std::function<bool(const QString& token)> startsEmpty_;
};

} // namespace sandbox
