#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The one rule for the addresses of pictures and media the server names. Each name (an avatar,
// a prize picture, a group, topic or file id) becomes one path segment, percent-encoded; a name
// that is empty or holds "/", "\", ".." or a scheme's ":" is refused and its address is empty
// (the view then keeps its placeholder).
namespace PictureAddress {

// The image host's "avatar/<name>@!w120".
QUrl avatar(const QString& name);
// The image host's "prize/<name>".
QUrl prize(const QString& name);
// `root` followed by the segments, each a server name, then `suffix` (a resize mark).
QUrl under(const QString& root, const QStringList& segments, const QString& suffix = {});
// Whether a server name may stand as one path segment.
bool isSafeName(const QString& name);

} // namespace PictureAddress
