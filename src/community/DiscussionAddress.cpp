#include "community/DiscussionAddress.h"

#include "net/Deployment.h"
#include "net/ObjectStorageSignature.h"

#include <QStringList>

namespace DiscussionAddress {

namespace {

QUrl address(const QString& root, const QStringList& segments, const QString& suffix) {
    QByteArray path;
    for (const QString& segment : segments) {
        if (!isSafeName(segment))
            return {};
        if (!path.isEmpty())
            path += '/';
        path += QUrl::toPercentEncoding(segment);
    }
    return QUrl::fromEncoded(root.toUtf8() + path + suffix.toUtf8(), QUrl::StrictMode);
}

} // namespace

bool isSafeName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char(':'));
}

QUrl avatar(const QString& name) {
    return address(Deployment::imageHost(), {QStringLiteral("avatar"), name},
                   QStringLiteral("@!w120"));
}

QUrl thumbnail(const QString& bbsId, const QString& topicId, const QString& filename) {
    return address(Deployment::imageHost(), {QStringLiteral("bbs"), bbsId, topicId, filename},
                   QStringLiteral("@!w180"));
}

QUrl media(const QString& bbsId, const QString& topicId, const QString& filename) {
    // The store's public objects are read where they were put: under the bucket.
    return address(Deployment::staticHost() + ObjectStorageSignature::Bucket + QLatin1Char('/'),
                   {QStringLiteral("bbs"), bbsId, topicId, filename}, QString());
}

} // namespace DiscussionAddress
