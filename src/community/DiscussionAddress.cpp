/*
 * Builds topic picture and media URLs under a bbs path from the group id, topic id and file name.
 * Thumbnails come from the image host with a style suffix; full media come from the static host
 * under the storage bucket.
 */
#include "community/DiscussionAddress.h"

#include "common/records/PictureAddress.h"
#include "net/Deployment.h"
#include "net/ObjectStorageSignature.h"

namespace DiscussionAddress {

QUrl thumbnail(const QString& bbsId, const QString& topicId, const QString& filename) {
    return PictureAddress::under(Deployment::imageHost(),
                                 {QStringLiteral("bbs"), bbsId, topicId, filename},
                                 QStringLiteral("@!w180"));
}

QUrl media(const QString& bbsId, const QString& topicId, const QString& filename) {
    // The store's public objects are read where they were put: under the bucket.
    return PictureAddress::under(Deployment::staticHost() + ObjectStorageSignature::Bucket +
                                     QLatin1Char('/'),
                                 {QStringLiteral("bbs"), bbsId, topicId, filename});
}

} // namespace DiscussionAddress
