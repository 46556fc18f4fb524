/*
 * Reads a stored JSON file as an object or array, falling back to an empty document of that shape.
 */
#include "platform/foundation/StoredJsonFile.h"

#include "platform/foundation/UnreadableFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace ns {

namespace {

QJsonDocument empty(StoredJsonFile::Shape shape) {
    return shape == StoredJsonFile::Shape::Array ? QJsonDocument(QJsonArray())
                                                 : QJsonDocument(QJsonObject());
}

} // namespace

QJsonDocument StoredJsonFile::read(const QString& path, Shape shape) {
    QFile file(path);
    // A missing or unopenable file is not kept aside: the caller simply starts empty.
    if (!file.open(QIODevice::ReadOnly))
        return empty(shape);
    const QByteArray content = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    const bool fits = error.error == QJsonParseError::NoError &&
                      (shape == Shape::Array ? document.isArray() : document.isObject());
    if (fits)
        return document;
    // The reason is the parser's message, or a shape note when valid JSON has the wrong root; the
    // empty document is returned even when the rename fails.
    UnreadableFile::keepAside(path, error.error == QJsonParseError::NoError
                                        ? QStringLiteral("not the expected shape")
                                        : error.errorString());
    return empty(shape);
}

} // namespace ns
