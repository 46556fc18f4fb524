#include "sandbox/Discussion.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace sandbox {

namespace {

QJsonObject reply(int code, const QString& txt, const QJsonValue& data = QJsonValue()) {
    QJsonObject body{{"code", code}, {"txt", txt}};
    if (!data.isUndefined())
        body.insert("data", data);
    return body;
}

int number(const RecordedRequest& request, const QString& name) {
    return request.parameter(name).toInt();
}

} // namespace

Discussion::Discussion(QString folder) : folder_(std::move(folder)) {}

std::shared_ptr<Discussion> Discussion::installOn(SandboxServer& server, const QString& folder) {
    auto discussion = std::make_shared<Discussion>(folder);
    server.handle(QStringLiteral("getTopicDetail"),
                  [discussion](const RecordedRequest& r) { return discussion->topicDetail(r); });
    server.handle(QStringLiteral("getComments"),
                  [discussion](const RecordedRequest& r) { return discussion->comments(r); });
    server.handle(QStringLiteral("bbsVote"),
                  [discussion](const RecordedRequest& r) { return discussion->vote(r); });
    return discussion;
}

QJsonObject Discussion::readObject(const QString& name) const {
    QFile file(folder_ + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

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
    const int rows = qMax(1, number(request, "rows"));
    if (offset >= all.size())
        return Reply::json(reply(2, QStringLiteral("没有更多了"), QJsonArray()));
    QJsonArray page;
    for (int i = offset; i < all.size() && i < offset + rows; ++i)
        page.append(all.at(i));
    return Reply::json(reply(1, QString(), page));
}

QJsonArray Discussion::replies(int tid) const {
    return readArray(QStringLiteral("comments-%1.json").arg(tid));
}

std::optional<QJsonObject> Discussion::replyById(int pid) const {
    const QStringList files =
        QDir(folder_).entryList({QStringLiteral("comments-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const int tid = name.mid(9, name.size() - 14).toInt();
        for (const QJsonValue& value : replies(tid)) {
            QJsonObject reply = value.toObject();
            if (reply.value("pid").toInt() != pid)
                continue;
            reply.insert("tid", tid);
            return reply;
        }
    }
    return std::nullopt;
}

Reply Discussion::vote(const RecordedRequest& request) {
    const QJsonArray checked = request.parameters.value("checked").toArray();
    if (checked.isEmpty())
        return Reply::json(reply(0, QStringLiteral("请选择选项")));
    QMutexLocker lock(&mutex_);
    votes_.insert(number(request, "poll_id"), checked);
    return Reply::json(reply(1, QStringLiteral("投票成功")));
}

} // namespace sandbox
