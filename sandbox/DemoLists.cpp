/*
 * Registers the paged list actions, read from the data folder, and an avatar route that prefers
 * the bundled demo pictures. Each list handler re-reads its file on every request and slices it
 * with page, so edits to a file show on the next request.
 */
#include "sandbox/DemoLists.h"

#include "sandbox/ImageHost.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace sandbox {

namespace {

struct PagedAction {
    const char* action;
    int pageSize;
};

// The page size per action; each handler captures its own path and size.
constexpr PagedAction kPagedActions[] = {
    {"myInviteeList", 6},
    {"myInvitationReward", 10},
    {"getNews", 10},
};

// An unreadable file or JSON that is not an object gives an empty object, so page then answers
// code 2.
QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

Reply DemoLists::page(const QJsonObject& all, qint64 offset, int pageSize) {
    const QJsonArray items = all.value(QStringLiteral("data")).toArray();
    // An empty list answers code 2 for every offset. E.g. with 14 items and page size 6, offset 12
    // returns items 12 and 13, and offset 14 returns code 2.
    if (offset < 0 || offset >= items.size())
        return Reply::json({{"code", 2}, {"txt", QStringLiteral("没有更多数据了")}});
    QJsonArray slice;
    for (qint64 i = offset; i < items.size() && i < offset + pageSize; ++i)
        slice.append(items.at(i));
    return Reply::json({{"code", 1}, {"txt", ""}, {"data", slice}});
}

void DemoLists::installOn(SandboxServer& server, const QString& dataDir,
                          std::shared_ptr<ObjectStore> store) {
    for (const PagedAction& paged : kPagedActions) {
        const QString action = QString::fromLatin1(paged.action);
        const QString path = dataDir + QLatin1Char('/') + action + QStringLiteral(".json");
        const int size = paged.pageSize;
        server.handle(action, [path, size](const RecordedRequest& request) {
            // A missing or non-numeric offset parses as 0, which gives the first page.
            return page(readObject(path), request.parameter(QStringLiteral("offset")).toLongLong(),
                        size);
        });
    }
    const QString prefix = QStringLiteral("/image/avatar/");
    server.addRoute("GET", prefix, [dataDir, prefix, store](const RecordedRequest& request) {
        // Captures the name before an optional @!w<digits> suffix, e.g. abc_1@!w120 gives abc_1; a
        // name with any other character fails to match.
        static const QRegularExpression plainName(QStringLiteral("^([A-Za-z0-9_]+)(@!w\\d+)?$"));
        const QString name = request.path.mid(prefix.size());
        const auto match = plainName.match(name);
        QFile file(dataDir + QStringLiteral("/avatars/") + match.captured(1) +
                   QStringLiteral(".png"));
        // hasMatch is tested first, so the file is opened only for a matching name; the store is
        // asked for the full name, suffix included.
        if (!match.hasMatch() || !file.open(QIODevice::ReadOnly)) {
            // This route is longer than the image host's, so the host's avatars pass through it.
            return store ? ImageHost::picture(*store, QStringLiteral("avatar/") + name)
                         : Reply::text(404, QStringLiteral("no such picture"));
        }
        Reply reply;
        reply.contentType = "image/png";
        reply.body = file.readAll();
        return reply;
    });
}

} // namespace sandbox
