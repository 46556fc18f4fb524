/*
 * Answers the discussion actions by reading the topic and comment files again on each request and
 * laying the in-memory state over them: recorded votes over the topic's poll, and posted replies
 * and comments over the file's replies. repliesLocked does that merge for comments, replyById and
 * post, and its caller must already hold mutex_. A post's attachments must first go through
 * upload, which checks the object store and hands out aids. post then accepts those aids only for
 * the same topic. Every handler answers through the local reply helper with the code and txt
 * fields.
 */
#include "sandbox/Discussion.h"

#include "sandbox/ObjectStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>

namespace sandbox {

namespace {

// The body every handler answers with; the handlers use code 1 for success, 0 for a refusal, -1
// for a missing token and 2 for an empty page.
QJsonObject reply(int code, const QString& txt, const QJsonValue& data = QJsonValue()) {
    QJsonObject body{{"code", code}, {"txt", txt}};
    if (!data.isUndefined())
        body.insert("data", data);
    return body;
}

// A parameter read as an int; an absent or non-numeric one reads as 0, so a missing "tid" looks up
// topic-0.json.
int number(const RecordedRequest& request, const QString& name) {
    return request.parameter(name).toInt();
}

} // namespace

// The default lookup ignores the token, so every poster gets the same id, nickname and avatar
// until setMemberLookup replaces it.
Discussion::Discussion(QString folder, std::shared_ptr<ObjectStore> store)
    : folder_(std::move(folder)), store_(std::move(store)), members_([](const QString&) {
          return Member{10001, QStringLiteral("演示用户"), QStringLiteral("me.jpg")};
      }) {}

// Swapped under mutex_ because post calls members_ while it holds the same lock.
void Discussion::setMemberLookup(MemberLookup lookup) {
    QMutexLocker lock(&mutex_);
    members_ = std::move(lookup);
}

// Each handler captures the shared pointer, so the Discussion lives as long as the server keeps
// the handlers, even if the returned pointer is dropped.
std::shared_ptr<Discussion> Discussion::installOn(SandboxServer& server, const QString& folder,
                                                  std::shared_ptr<ObjectStore> store) {
    auto discussion = std::make_shared<Discussion>(folder, std::move(store));
    server.handle(QStringLiteral("getTopicDetail"),
                  [discussion](const RecordedRequest& r) { return discussion->topicDetail(r); });
    server.handle(QStringLiteral("getComments"),
                  [discussion](const RecordedRequest& r) { return discussion->comments(r); });
    server.handle(QStringLiteral("bbsVote"),
                  [discussion](const RecordedRequest& r) { return discussion->vote(r); });
    server.handle(QStringLiteral("bbsUpload"),
                  [discussion](const RecordedRequest& r) { return discussion->upload(r); });
    server.handle(QStringLiteral("bbsReply"),
                  [discussion](const RecordedRequest& r) { return discussion->post(r); });
    return discussion;
}

// A missing file, or one that is not a JSON object, yields an empty object, which the handlers
// take as "no such topic".
QJsonObject Discussion::readObject(const QString& name) const {
    QFile file(folder_ + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Scans groups/ in name order and takes the bid from the text before the first dash, so
// "12-replied.json" listing 7 puts 12 in groupsListing(7). A group that holds the topic in both
// lists is added once.
QList<int> Discussion::groupsListing(int tid) const {
    QList<int> groups;
    const QDir lists(folder_ + QStringLiteral("/groups"));
    for (const QString& name :
         lists.entryList({QStringLiteral("*-replying.json"), QStringLiteral("*-replied.json")},
                         QDir::Files, QDir::Name)) {
        QFile file(lists.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray ids = QJsonDocument::fromJson(file.readAll()).array();
        const int bid = name.section(QLatin1Char('-'), 0, 0).toInt();
        const bool listed = std::any_of(ids.begin(), ids.end(),
                                        [tid](const QJsonValue& id) { return id.toInt() == tid; });
        if (listed && !groups.contains(bid))
            groups.append(bid);
    }
    return groups;
}

// Like readObject but for arrays; a missing or malformed file gives an empty array, that is, a
// topic with no file replies.
QJsonArray Discussion::readArray(const QString& name) const {
    QFile file(folder_ + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

Reply Discussion::topicDetail(const RecordedRequest& request) {
    QJsonObject topic = readObject(QStringLiteral("topic-%1.json").arg(number(request, "tid")));
    if (topic.isEmpty())
        return Reply::json(reply(0, QStringLiteral("话题不存在")));
    // The refusal text is meant only for upload, so it is stripped before the topic goes to the
    // client.
    topic.remove(QStringLiteral("refuses_uploads"));
    // Only the first poll of the topic is matched against the recorded votes.
    QJsonArray poll = topic.value("poll").toArray();
    if (!poll.isEmpty()) {
        QJsonObject vote = poll.first().toObject();
        QJsonArray checked;
        {
            QMutexLocker lock(&mutex_);
            checked = votes_.value(vote.value("poll_id").toInt());
        }
        if (!checked.isEmpty()) {
            // The member's vote is counted and the results show.
            QJsonArray options = vote.value("option").toArray();
            // Every choice whose "oid" (sent as a string) equals the option's oid marks the option
            // checked and adds one vote, so votes 4 with the choice "2" on oid 2 becomes 5.
            for (qsizetype i = 0; i < options.size(); ++i) {
                QJsonObject option = options.at(i).toObject();
                for (const QJsonValue& choice : checked) {
                    if (choice["oid"].toString().toInt() != option.value("oid").toInt())
                        continue;
                    option.insert("checked", 1);
                    option.insert("other", choice["other"].toString());
                    option.insert("votes", option.value("votes").toInt() + 1);
                }
                options.replace(i, option);
            }
            vote.insert("option", options);
            // count rises by one per voter, not per checked option, and "finish" 1 tells the
            // client to show the results.
            vote.insert("count", vote.value("count").toInt() + 1);
            poll.replace(0, vote);
            topic.insert("poll", poll);
            topic.insert("finish", 1);
        }
    }
    return Reply::json(reply(1, QString(), topic));
}

Reply Discussion::comments(const RecordedRequest& request) {
    const QJsonArray all = replies(number(request, "tid"));
    const int offset = number(request, "offset");
    // rows is at least 1. With 15 replies, offset 10 and rows 10 give indices 10 to 14, and offset
    // 15 answers code 2 with an empty array.
    const int rows = qMax(1, number(request, "rows"));
    if (offset >= all.size())
        return Reply::json(reply(2, QStringLiteral("没有更多了"), QJsonArray()));
    QJsonArray page;
    for (int i = offset; i < all.size() && i < offset + rows; ++i)
        page.append(all.at(i));
    return Reply::json(reply(1, QString(), page));
}

// Locking wrapper for outside callers. Code that already holds mutex_ must call repliesLocked
// instead, because QMutex is not recursive.
QJsonArray Discussion::replies(int tid) const {
    QMutexLocker lock(&mutex_);
    return repliesLocked(tid);
}

// The member's replies first (newest first), then the topic's file; each with the comments
// posted under it after its own.
QJsonArray Discussion::repliesLocked(int tid) const {
    // Posted replies come first, newest first because post prepends them. The file's replies are
    // read again on each call, which is why posted comments are attached here instead of being
    // written back.
    QJsonArray all = postedReplies_.value(tid);
    for (const QJsonValue& value : readArray(QStringLiteral("comments-%1.json").arg(tid)))
        all.append(value);
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject reply = all.at(i).toObject();
        // Comments are matched by the reply's pid, so a comment posted under a file reply shows
        // after that reply's own file comments.
        const QJsonArray posted = postedComments_.value(reply.value("pid").toInt());
        if (posted.isEmpty())
            continue;
        QJsonArray comments = reply.value("comment").toArray();
        for (const QJsonValue& comment : posted)
            comments.append(comment);
        reply.insert("comment", comments);
        all.replace(i, reply);
    }
    return all;
}

// The caller must hold mutex_, since postedReplies_ is read. Tids also come from file names:
// "comments-" is 9 characters and ".json" is 5, so "comments-42.json" (16 characters) gives mid(9,
// 2) = "42".
QList<int> Discussion::topicIds() const {
    QList<int> ids = postedReplies_.keys();
    const QStringList files =
        QDir(folder_).entryList({QStringLiteral("comments-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const int tid = name.mid(9, name.size() - 14).toInt();
        if (!ids.contains(tid))
            ids.append(tid);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Only top-level replies match, not their comments. Topics are searched in ascending tid, so the
// lowest tid with that pid wins.
std::optional<QJsonObject> Discussion::replyById(int pid) const {
    QMutexLocker lock(&mutex_);
    for (int tid : topicIds()) {
        for (const QJsonValue& value : repliesLocked(tid)) {
            QJsonObject reply = value.toObject();
            if (reply.value("pid").toInt() != pid)
                continue;
            reply.insert("tid", tid);
            return reply;
        }
    }
    return std::nullopt;
}

Reply Discussion::upload(const RecordedRequest& request) {
    if (request.parameter("token").isEmpty())
        return Reply::json(reply(-1, QStringLiteral("请先登录")));
    const int tid = number(request, "tid");
    const QJsonObject topic = readObject(QStringLiteral("topic-%1.json").arg(tid));
    if (topic.isEmpty())
        return Reply::json(reply(0, QStringLiteral("话题不存在")));
    if (const QString refusal = topic.value("refuses_uploads").toString(); !refusal.isEmpty())
        return Reply::json(reply(0, refusal));
    const QString type = request.parameter("file_type");
    QStringList names;
    QString snapshot;
    // Empty names from stray commas fail the store check below, so "a.jpg," is refused.
    if (type == u"1") {
        names = request.parameter("file_name").split(QLatin1Char(','));
    } else if (type == u"2") {
        // For a video, both the file and its snapshot must be in the store.
        snapshot = request.parameter("snapshot");
        names = {request.parameter("file_name"), snapshot};
    } else {
        return Reply::json(reply(0, QStringLiteral("文件类型不正确")));
    }
    // A topic's page uploads under the group it was opened from: the topic's own or one whose
    // lists show it.
    QList<int> groups = groupsListing(tid);
    // The topic's own bid is tried first; a bid that appears twice only repeats a lookup.
    groups.prepend(topic.value("bid").toInt());
    // Every name is checked before any aid is handed out, so one missing file registers nothing
    // and is named in the reply.
    for (const QString& name : names) {
        const bool stored =
            store_ && !name.isEmpty() && std::any_of(groups.begin(), groups.end(), [&](int bid) {
                return store_
                    ->object(QStringLiteral("korvane"),
                             QStringLiteral("bbs/%1/%2/%3").arg(bid).arg(tid).arg(name))
                    .has_value();
            });
        if (!stored)
            return Reply::json(reply(0, QStringLiteral("文件未上传：%1").arg(name)));
    }
    QMutexLocker lock(&mutex_);
    QStringList aids;
    // A video gets one aid for its file, with the snapshot kept in the attachment. Photos get one
    // aid each, consecutive from nextAid_, so two photos as the first upload answer "1001,1002".
    const QStringList files = type == u"1" ? names : QStringList{names.first()};
    for (const QString& name : files) {
        attachments_.insert(nextAid_, Attachment{tid, type, name, snapshot});
        aids << QString::number(nextAid_++);
    }
    return Reply::json(
        reply(1, QStringLiteral("上传成功"), QJsonObject{{"aids", aids.join(QLatin1Char(','))}}));
}

Reply Discussion::post(const RecordedRequest& request) {
    const QString token = request.parameter("token");
    if (token.isEmpty())
        return Reply::json(reply(-1, QStringLiteral("请先登录")));
    const int tid = number(request, "tid");
    if (readObject(QStringLiteral("topic-%1.json").arg(tid)).isEmpty())
        return Reply::json(reply(0, QStringLiteral("话题不存在")));
    const QString content = request.parameter("content");
    // Empty pieces from doubled or trailing commas are dropped, so "1001," is a single aid.
    const QStringList aids =
        request.parameter("attachment_ids").split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Content that is only whitespace counts as empty, so a post needs text or at least one
    // attachment.
    if (content.trimmed().isEmpty() && aids.isEmpty())
        return Reply::json(reply(0, QStringLiteral("内容不能为空")));

    QMutexLocker lock(&mutex_);
    QJsonArray images;
    QJsonArray videos;
    // Each aid must have been registered by upload for this same tid. The first aid that was not
    // fails the whole post before anything is stored; videos go to "video" with their snapshot and
    // the rest to "img".
    for (const QString& aid : aids) {
        const auto found = attachments_.constFind(aid.toInt());
        if (found == attachments_.cend() || found->tid != tid)
            return Reply::json(reply(0, QStringLiteral("附件不存在：%1").arg(aid)));
        if (found->type == u"2")
            videos.append(QJsonObject{{"filename", found->filename},
                                      {"snapshot", found->snapshot},
                                      {"aid", aid.toInt()}});
        else
            images.append(QJsonObject{{"filename", found->filename}, {"aid", aid.toInt()}});
    }
    // members_ runs with mutex_ held, so a lookup must not call this object's locking methods.
    const Member member = members_(token);
    // "filename" carries the raw attachment_ids text, and "is_img" is 1 whenever any attachment is
    // present, a video included.
    QJsonObject post{{"pid", nextPid_},
                     {"creator", member.id},
                     {"creator_name", member.nickname},
                     {"avatar", member.avatar},
                     {"content", content},
                     {"created_time", QDateTime::currentSecsSinceEpoch()},
                     {"filename", request.parameter("attachment_ids")},
                     {"only_me", number(request, "only_me")},
                     {"is_img", aids.isEmpty() ? 0 : 1},
                     {"is_host", 0},
                     {"is_essence", 0},
                     {"is_ask", 0},
                     {"img", images},
                     {"video", videos}};
    const int parent = number(request, "parent_id");
    // A top-level reply is prepended, which keeps postedReplies_ newest first.
    if (parent == 0) {
        post.insert("parent_id", 0);
        post.insert("comment", QJsonArray());
        QJsonArray& list = postedReplies_[tid];
        list.prepend(post);
    } else {
        // The reply commented on and the post answered: the reply itself or one of its comments.
        const int toPid = number(request, "to_pid");
        // answered starts as the parent reply and is replaced by its comment whose pid is to_pid.
        // If no comment matches, the comment is addressed to the reply's author; a parent that is
        // not among the topic's replies fails.
        QJsonObject answered;
        for (const QJsonValue& value : repliesLocked(tid)) {
            const QJsonObject reply = value.toObject();
            if (reply.value("pid").toInt() != parent)
                continue;
            answered = reply;
            for (const QJsonValue& comment : reply.value("comment").toArray())
                if (comment["pid"].toInt() == toPid)
                    answered = comment.toObject();
        }
        if (answered.isEmpty())
            return Reply::json(reply(0, QStringLiteral("回复的帖子不存在")));
        post.insert("parent_id", parent);
        post.insert("to_pid", toPid);
        post.insert("to_mid", answered.value("creator").toInt());
        post.insert("to_name", answered.value("creator_name").toString());
        // Appended, so posted comments show in posting order.
        postedComments_[parent].append(post);
    }
    // Only a stored post uses up a pid; every refusal above returns before this line.
    ++nextPid_;
    return Reply::json(
        reply(1, QStringLiteral("发布成功"),
              QJsonObject{{"bbs_nickname", member.nickname}, {"pid", post.value("pid")}}));
}

// The choice is stored per poll id, not per token, so a later vote replaces the earlier one and
// topicDetail counts a single voter.
Reply Discussion::vote(const RecordedRequest& request) {
    if (request.parameter("token").isEmpty())
        return Reply::json(reply(-1, QStringLiteral("请先登录")));
    // Read as a JSON array straight from parameters; each element carries the "oid" and "other"
    // that topicDetail reads.
    const QJsonArray checked = request.parameters.value("checked").toArray();
    if (checked.isEmpty())
        return Reply::json(reply(0, QStringLiteral("请选择选项")));
    QMutexLocker lock(&mutex_);
    votes_.insert(number(request, "poll_id"), checked);
    return Reply::json(reply(1, QStringLiteral("投票成功")));
}

} // namespace sandbox
