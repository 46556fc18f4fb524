#pragma once

#include <QString>
#include <QUrl>

// Where the discussion screens find pictures and videos. Names from the server (group and topic
// ids, avatars, file names, stills) become path segments, each percent-encoded; a name that is
// empty or holds "/", "\", ".." or a scheme's ":" is refused, and its address is empty (the view
// then keeps its placeholder).
namespace DiscussionAddress {

// The image host's "avatar/<name>@!w120".
QUrl avatar(const QString& name);
// The image host's "bbs/<group>/<topic>/<file>@!w180".
QUrl thumbnail(const QString& bbsId, const QString& topicId, const QString& filename);
// The static-content host's "<bucket>/bbs/<group>/<topic>/<file>", where the uploads went: full
// photos, videos and their stills.
QUrl media(const QString& bbsId, const QString& topicId, const QString& filename);
// Whether a server name may stand as one path segment.
bool isSafeName(const QString& name);

} // namespace DiscussionAddress
