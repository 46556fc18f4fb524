#pragma once

#include <QString>
#include <QVariant>

namespace ns {

// The application's resources folder and its Info values ("Info.plist" in that folder).
class Bundle {
public:
    static QString resourcePath();
    // Full path of "name.type" in the resources folder; empty when there is no such file.
    // Names with a path separator or ".." are refused.
    static QString pathForResource(const QString& name, const QString& type);
    static QVariant objectForInfoDictionaryKey(const QString& key);
    static QString shortVersion(); // "CFBundleShortVersionString"
    static QString bundleVersion(); // "CFBundleVersion"
    static QString executableName(); // "CFBundleExecutable"
    // The property list "name.plist" of the resources folder.
    static QVariant propertyList(const QString& name);
};

} // namespace ns
