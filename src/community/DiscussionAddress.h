#pragma once

#include <QString>
#include <QUrl>

// Where the discussion screens find topic pictures and videos, by the one rule of
// PictureAddress (avatars come from PictureAddress::avatar).
namespace DiscussionAddress {

// The image host's "bbs/<group>/<topic>/<file>@!w180".
QUrl thumbnail(const QString& bbsId, const QString& topicId, const QString& filename);
// The static-content host's "<bucket>/bbs/<group>/<topic>/<file>", where the uploads went: full
// photos, videos and their stills.
QUrl media(const QString& bbsId, const QString& topicId, const QString& filename);

} // namespace DiscussionAddress
