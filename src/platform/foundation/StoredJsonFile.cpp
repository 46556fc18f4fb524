#include "platform/foundation/StoredJsonFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStoredFile, "pollmint.storedfile")

namespace ns {

namespace {

QJsonDocument empty(StoredJsonFile::Shape shape) {
    return shape == StoredJsonFile::Shape::Array ? QJsonDocument(QJsonArray())
                                                 : QJsonDocument(QJsonObject());
}

QString asideName(const QString& path) {
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 1; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable.%1").arg(n);
    return aside;
}

} // namespace

QJsonDocument StoredJsonFile::read(const QString& path, Shape shape) {
    QFile file(path);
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
    const QString aside = asideName(path);
    if (QFile::rename(path, aside))
        qCWarning(lcStoredFile).noquote() << "unreadable file kept aside:" << path << "->" << aside
                                          << "(" << error.errorString() << ")";
    else
        qCWarning(lcStoredFile).noquote() << "unreadable file could not be kept aside:" << path;
    return empty(shape);
}

} // namespace ns
