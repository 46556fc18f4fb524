#pragma once

#include <QJsonDocument>
#include <QString>

namespace ns {

// Reading the JSON files that hold the settings store and the keychain. A file that exists but
// cannot be parsed, or holds the wrong shape, is never overwritten silently: it is kept aside
// (UnreadableFile) and the caller starts empty.
class StoredJsonFile {
public:
    enum class Shape { Object, Array };

    // The document, or an empty one of the shape when the file is missing or was kept aside.
    static QJsonDocument read(const QString& path, Shape shape);
};

} // namespace ns
