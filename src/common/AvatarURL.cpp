/*
 * Builds an avatar URL from the image host, "avatar/" and the object name with "@!w120" appended.
 * The name is percent-encoded, leaving "@" and "!" as they are, so "a b" becomes "a%20b@!w120".
 */
#include "common/AvatarURL.h"

#include "net/Deployment.h"

QUrl AvatarURL::forObject(const QString& objectName) {
    return QUrl(Deployment::imageHost() + QStringLiteral("avatar/") +
                    QString::fromUtf8(QUrl::toPercentEncoding(objectName + QStringLiteral("@!w120"),
                                                              QByteArrayLiteral("@!"))),
                QUrl::StrictMode);
}
