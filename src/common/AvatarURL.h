#pragma once

#include <QString>
#include <QUrl>

// The address of a member's avatar on the image host: the "avatar/" folder, the object name
// (percent-encoded, so that no server text changes the path) and the resize suffix "@!w120".
namespace AvatarURL {
QUrl forObject(const QString& objectName);
}
