#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <memory>
#include <optional>

namespace sandbox {

// Plays the discussion groups' topics for the demo: "getTopicDetail" answers the topic named by
// "tid" from <folder>/topic-<tid>.json, "getComments" pages its replies from
// <folder>/comments-<tid>.json by "offset" and "rows" (code 2 past the end), and "bbsVote"
// records the member's choice, after which the topic shows its results with that choice
// counted. State lives in memory for the life of the server.
class Discussion {
public:
    explicit Discussion(QString folder);

    static std::shared_ptr<Discussion> installOn(SandboxServer& server, const QString& folder);

    Reply topicDetail(const RecordedRequest& request);
    Reply comments(const RecordedRequest& request);
    Reply vote(const RecordedRequest& request);

    // Every reply of the topic as "getComments" pages them, with their comments.
    QJsonArray replies(int tid) const;
    // The reply with that pid in any topic, with its comments and the topic's tid as "tid";
    // nothing when there is none.
    std::optional<QJsonObject> replyById(int pid) const;

private:
    QJsonObject readObject(const QString& name) const;
    QJsonArray readArray(const QString& name) const;

    const QString folder_;
    mutable QMutex mutex_;         // guards the votes
    QHash<int, QJsonArray> votes_; // poll id -> the "checked" array the member sent
};

} // namespace sandbox
