/*
 * Moves a damaged file to a free aside name and logs what happened.
 */
#include "platform/foundation/UnreadableFile.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUnreadableFile, "pollmint.storedfile")

namespace ns::UnreadableFile {

namespace {

QString asideName(const QString& path) {
    QString aside = path + QStringLiteral(".unreadable");
    // With foo.unreadable and foo.unreadable.1 present, the name chosen is foo.unreadable.2.
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable.%1").arg(n);
    return aside;
}

} // namespace

QString keepAside(const QString& path, const QString& reason) {
    const QString aside = asideName(path);
    if (QFile::rename(path, aside)) {
        qCWarning(lcUnreadableFile).noquote()
            << "unreadable file kept aside:" << path << "->" << aside << "(" << reason << ")";
        return aside;
    }
    // On a failed rename the file stays in place and the caller gets empty text.
    qCWarning(lcUnreadableFile).noquote() << "unreadable file could not be kept aside:" << path;
    return {};
}

} // namespace ns::UnreadableFile
