/*
 * Finds files in the sandbox's resources folder and reads its Info.plist values. Names that could
 * reach outside the folder are refused. Each folder's Info dictionary is read once and then served
 * from a cache under a lock.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

#include <QFileInfo>
#include <QHash>
#include <mutex>

namespace ns {

QString Bundle::resourcePath() { return Sandbox::resourcesDirectory(); }

QString Bundle::pathForResource(const QString& name, const QString& type) {
    // An empty type means the name is used as it stands, with no extension added.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")) || type.contains(QLatin1Char('/')))
        return {};
    QString path = resourcePath() + QLatin1Char('/') + name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    // A missing path or a directory gives an empty string.
    return QFileInfo(path).isFile() ? path : QString();
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) {
    // The resources do not change while the program runs: each folder's Info values are read
    // once (tests point the program at other folders).
    static std::mutex mutex;
    // Keyed by folder, so a test that moves the resources folder reads that folder's own
    // Info.plist.
    static QHash<QString, QVariantMap> infoByFolder;
    const QString folder = resourcePath();
    // The file is read while the lock is held, so threads that arrive first together read it only
    // once.
    std::lock_guard lock(mutex);
    auto info = infoByFolder.constFind(folder);
    if (info == infoByFolder.constEnd())
        info = infoByFolder.insert(
            folder, PropertyList::readFile(folder + QStringLiteral("/Info.plist")).toMap());
    return info->value(key);
}

QString Bundle::shortVersion() {
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
}

QString Bundle::bundleVersion() {
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString();
}

QString Bundle::executableName() {
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable")).toString();
}

QVariant Bundle::propertyList(const QString& name) {
    const QString path = pathForResource(name, QStringLiteral("plist"));
    // Without the file, the result is an invalid QVariant.
    return path.isEmpty() ? QVariant() : PropertyList::readFile(path);
}

} // namespace ns
