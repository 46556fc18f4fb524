/*
 * Serves the group lists of the discussion screens from the data folder, where each group's topic
 * lists are id files named discussion/groups/<bid>-<list>.json. groupsOf reads myLiveBbs.json and
 * sets each group's "replying", "asking" and "replied" fields to the lengths of those lists, and
 * openTopics sums the first. The topic lists turn tids into rows from the topic files, while the
 * asking list turns pids into follow-up rows found in the comment files. Both are cut into pages
 * by page, and setStartsEmpty decides which tokens see no groups.
 */
#include "sandbox/DiscussionGroups.h"

#include "sandbox/DemoMembers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace sandbox {

namespace {

// Each name serves both as a list file suffix and as the count field written onto every group.
const QString kReplying = QStringLiteral("replying");
const QString kAsking = QStringLiteral("asking");
const QString kReplied = QStringLiteral("replied");

// The fields a topic row shows, taken from the topic's record.
const QStringList kTopicFields = {QStringLiteral("tid"),        QStringLiteral("subject"),
                                  QStringLiteral("start_time"), QStringLiteral("end_time"),
                                  QStringLiteral("has_ps"),     QStringLiteral("last_post")};
// The fields of a follow-up question, taken from its comment.
const QStringList kFollowUpFields = {QStringLiteral("pid"),         QStringLiteral("parent_id"),
                                     QStringLiteral("creator"),     QStringLiteral("creator_name"),
                                     QStringLiteral("avatar"),      QStringLiteral("content"),
                                     QStringLiteral("created_time")};

// offset is read as 64-bit and checked for being negative, so any value outside the list answers
// code 2 with no data. With 25 rows, offset 20 and rows 10 give indices 20 to 24 under data.list;
// rows below 1 becomes 1.
Reply page(const QJsonArray& all, const RecordedRequest& request) {
    const qint64 offset = request.parameter(QStringLiteral("offset")).toLongLong();
    const int rows = qMax(1, request.parameter(QStringLiteral("rows")).toInt());
    if (offset < 0 || offset >= all.size())
        return Reply::json({{"code", 2}, {"txt", QStringLiteral("没有更多了")}});
    QJsonArray slice;
    for (qint64 i = offset; i < all.size() && i < offset + rows; ++i)
        slice.append(all.at(i));
    return Reply::json({{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"list", slice}}}});
}

int bidOf(const RecordedRequest& request) {
    return request.parameter(QStringLiteral("bid")).toInt();
}

} // namespace

DiscussionGroups::DiscussionGroups(QString dataDir) : dataDir_(std::move(dataDir)) {}

std::shared_ptr<DiscussionGroups> DiscussionGroups::installOn(SandboxServer& server,
                                                              const QString& dataDir) {
    auto groups = std::make_shared<DiscussionGroups>(dataDir);
    server.handle(QStringLiteral("myLiveBbs"),
                  [groups](const RecordedRequest& r) { return groups->liveGroups(r); });
    server.handle(QStringLiteral("getReplyingTopics"),
                  [groups](const RecordedRequest& r) { return groups->topics(r, kReplying); });
    server.handle(QStringLiteral("getRepliedTopics"),
                  [groups](const RecordedRequest& r) { return groups->topics(r, kReplied); });
    server.handle(QStringLiteral("getAskingList"),
                  [groups](const RecordedRequest& r) { return groups->askingList(r); });
    return groups;
}

// Keeps whichever of array or object the file holds. A missing file gives a null value and
// malformed JSON an empty object, and both read as empty through toArray or toObject.
QJsonValue DiscussionGroups::readJson(const QString& path) const {
    QFile file(dataDir_ + QLatin1Char('/') + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// For example, bid 3 and "asking" read discussion/groups/3-asking.json, and a missing file counts
// as an empty list.
QJsonArray DiscussionGroups::listOf(int bid, const QString& list) const {
    return readJson(QStringLiteral("discussion/groups/%1-%2.json").arg(bid).arg(list)).toArray();
}

void DiscussionGroups::setStartsEmpty(std::function<bool(const QString& token)> startsEmpty) {
    QMutexLocker lock(&mutex_);
    startsEmpty_ = std::move(startsEmpty);
}

// The callback is copied under the lock and called outside it, so it runs without mutex_ held.
// Without a callback, only the new member's token starts with no groups.
bool DiscussionGroups::hasGroups(const QString& token) const {
    std::function<bool(const QString&)> startsEmpty;
    {
        QMutexLocker lock(&mutex_);
        startsEmpty = startsEmpty_;
    }
    return startsEmpty ? !startsEmpty(token) : token != DemoMembers::NewMemberToken;
}

QJsonArray DiscussionGroups::groupsOf(const QString& token) const {
    if (!hasGroups(token))
        return {};
    // Counts are read from the list files on every call, so a changed file shows at once, and a
    // group without a file gets 0.
    QJsonArray groups = readJson(QStringLiteral("myLiveBbs.json"))
                            .toObject()
                            .value(QStringLiteral("data"))
                            .toArray();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QJsonObject group = groups.at(i).toObject();
        const int bid = group.value(QStringLiteral("bid")).toInt();
        for (const QString& list : {kReplying, kAsking, kReplied})
            group.insert(list, listOf(bid, list).size());
        groups.replace(i, group);
    }
    return groups;
}

int DiscussionGroups::openTopics(const QString& token) const {
    int open = 0;
    for (const QJsonValue& group : groupsOf(token))
        open += group.toObject().value(kReplying).toInt();
    return open;
}

Reply DiscussionGroups::liveGroups(const RecordedRequest& request) const {
    const QJsonArray groups = groupsOf(request.parameter(QStringLiteral("token")));
    if (groups.isEmpty())
        return Reply::json({{"code", 2}, {"txt", QStringLiteral("暂无讨论组")}});
    // The file's other fields are kept; only "data" is swapped for the counted groups.
    QJsonObject body = readJson(QStringLiteral("myLiveBbs.json")).toObject();
    body.insert(QStringLiteral("data"), groups);
    return Reply::json(body);
}

// The record always carries the tid, even when the topic file is missing. Only the kTopicFields
// that the file has are copied.
QJsonObject DiscussionGroups::topicRecord(int tid) const {
    const QJsonObject topic =
        readJson(QStringLiteral("discussion/topic-%1.json").arg(tid)).toObject();
    QJsonObject record{{"tid", tid}};
    for (const QString& field : kTopicFields)
        if (topic.contains(field))
            record.insert(field, topic.value(field));
    return record;
}

Reply DiscussionGroups::topics(const RecordedRequest& request, const QString& list) const {
    QJsonArray all;
    for (const QJsonValue& tid : listOf(bidOf(request), list))
        all.append(topicRecord(tid.toInt()));
    return page(all, request);
}

// Looks only inside each reply's "comment" array, so a top-level reply's pid is never found. The
// first match gives the topic's row with the comment's fields laid over it.
QJsonObject DiscussionGroups::followUp(int pid) const {
    const QStringList files = QDir(dataDir_ + QStringLiteral("/discussion"))
                                  .entryList({QStringLiteral("comments-*.json")}, QDir::Files);
    for (const QString& name : files) {
        // "comments-" is 9 characters and ".json" is 5, so "comments-7.json" yields the tid 7.
        const int tid = name.mid(9, name.size() - 14).toInt();
        for (const QJsonValue& reply : readJson(QStringLiteral("discussion/") + name).toArray()) {
            for (const QJsonValue& comment : reply[QStringLiteral("comment")].toArray()) {
                if (comment[QStringLiteral("pid")].toInt() != pid)
                    continue;
                QJsonObject record = topicRecord(tid);
                for (const QString& field : kFollowUpFields)
                    record.insert(field, comment[field]);
                return record;
            }
        }
    }
    // Empty when no comment has the pid, and askingList drops such entries.
    return {};
}

Reply DiscussionGroups::askingList(const RecordedRequest& request) const {
    QJsonArray all;
    // The asking list holds pids of comments, not tids. Pids that are not found are skipped before
    // paging, so offsets count only the rows that were found.
    for (const QJsonValue& pid : listOf(bidOf(request), kAsking))
        if (const QJsonObject record = followUp(pid.toInt()); !record.isEmpty())
            all.append(record);
    return page(all, request);
}

} // namespace sandbox
