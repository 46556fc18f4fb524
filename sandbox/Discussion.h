#pragma once

#include "sandbox/SandboxServer.h"

#include <functional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <memory>
#include <optional>

namespace sandbox {

class ObjectStore;

// Plays the discussion groups' topics for the demo: "getTopicDetail" answers the topic named by
// "tid" from <folder>/topic-<tid>.json, "getComments" pages its replies from
// <folder>/comments-<tid>.json by "offset" and "rows" (code 2 past the end), and "bbsVote"
// records the member's choice, after which the topic shows its results with that choice
// counted.
//
// Posting: "bbsUpload" registers the files of a post once each is in the object store under
// "korvane/bbs/<bid>/<tid>/<name>", the bid being the topic's or that of a group whose lists (the
// folder's groups/<bid>-replying.json and <bid>-replied.json) hold the topic (photos: "file_name"
// lists them with commas, file_type "1"; a video: its file and its "snapshot", file_type "2") and
// answers their ids as "aids" ("11,12"); a topic whose file sets "refuses_uploads" answers code 0
// with that text. "bbsReply" posts the member's reply ("parent_id" "0": first among the topic's
// replies) or a comment under the reply "parent_id", answering the post "to_pid", with the
// registered attachments, and answers the member's nickname as "bbs_nickname". Posts show in the
// next "getComments" and in replyById. A member action without a token gets code -1. State lives in
// memory for the life of the server.
class Discussion {
public:
    // Who posts: the member of a log-in token.
    struct Member {
        int id = 0;
        QString nickname;
        QString avatar;
    };
    using MemberLookup = std::function<Member(const QString& token)>;

    explicit Discussion(QString folder, std::shared_ptr<ObjectStore> store = nullptr);

    // Without a store "bbsUpload" finds no file.
    static std::shared_ptr<Discussion> installOn(SandboxServer& server, const QString& folder,
                                                 std::shared_ptr<ObjectStore> store = nullptr);

    // Every token is the demo member 10001 "演示用户" until another lookup is set.
    void setMemberLookup(MemberLookup lookup);

    Reply topicDetail(const RecordedRequest& request);
    Reply comments(const RecordedRequest& request);
    Reply vote(const RecordedRequest& request);
    Reply upload(const RecordedRequest& request);
    Reply post(const RecordedRequest& request);

    // Every reply of the topic as "getComments" pages them, with their comments.
    QJsonArray replies(int tid) const;
    // The reply with that pid in any topic, with its comments and the topic's tid as "tid";
    // nothing when there is none.
    std::optional<QJsonObject> replyById(int pid) const;

private:
    // A registered file of a post.
    struct Attachment {
        int tid = 0;
        QString type; // "1" photo, "2" video
        QString filename;
        QString snapshot;
    };

    QJsonObject readObject(const QString& name) const;
    QJsonArray readArray(const QString& name) const;
    QJsonArray repliesLocked(int tid) const;
    QList<int> topicIds() const;
    // The groups whose topic lists hold the topic.
    QList<int> groupsListing(int tid) const;

    const QString folder_;
    const std::shared_ptr<ObjectStore> store_;
    mutable QMutex mutex_;         // guards everything below
    QHash<int, QJsonArray> votes_; // poll id -> the "checked" array the member sent
    MemberLookup members_;
    QHash<int, Attachment> attachments_;    // by aid
    QHash<int, QJsonArray> postedReplies_;  // by tid, newest first
    QHash<int, QJsonArray> postedComments_; // by the reply's pid, in posting order
    int nextAid_ = 1001;
    int nextPid_ = 9001;
};

} // namespace sandbox
