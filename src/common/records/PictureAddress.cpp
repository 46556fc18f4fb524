/*
 * Builds picture addresses from server names: under() checks each segment with isSafeName,
 * percent-encodes the segments and joins them with "/", then puts the root before them and the
 * suffix after; avatar() and prize() fix the folder and, for avatars, the resize mark.
 */
#include "common/records/PictureAddress.h"

#include "net/Deployment.h"

namespace PictureAddress {

bool isSafeName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char(':'));
}

QUrl under(const QString& root, const QStringList& segments, const QString& suffix) {
    QByteArray path;
    for (const QString& segment : segments) {
        // One refused segment empties the whole address, not only that segment.
        if (!isSafeName(segment))
            return {};
        if (!path.isEmpty())
            path += '/';
        path += QUrl::toPercentEncoding(segment);
    }
    return QUrl::fromEncoded(root.toUtf8() + path + suffix.toUtf8(), QUrl::StrictMode);
}

QUrl avatar(const QString& name) {
    return under(Deployment::imageHost(), {QStringLiteral("avatar"), name},
                 QStringLiteral("@!w120"));
}

QUrl prize(const QString& name) {
    return under(Deployment::imageHost(), {QStringLiteral("prize"), name});
}

} // namespace PictureAddress
