/*
 * Keeps generic-password items as a JSON array of objects in a single file, storing the generic
 * attribute and the secret as base64 text. Every operation takes one process-wide mutex and reads
 * the whole array. add and update then change the array and write all of it back through a save
 * file, so a failed write leaves the previous file in place. Only the description, the generic
 * attribute and the access group take part in matching.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/StoredJsonFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace ns {

namespace {

// Serialises find, add and update within this process, so each call's read, change and write
// happen without interleaving.
QMutex gMutex;

QString text(const QByteArray& bytes) {
    // Base64 lets arbitrary bytes be stored as a JSON string.
    return QString::fromLatin1(bytes.toBase64());
}
QByteArray bytes(const QJsonValue& v) {
    return QByteArray::fromBase64(v.toString().toLatin1());
}

QJsonArray readAll() {
    return StoredJsonFile::read(Sandbox::keychainFile(), StoredJsonFile::Shape::Array).array();
}

bool writeAll(const QJsonArray& items) {
    const QString path = Sandbox::keychainFile();
    Sandbox::ensureDirectory(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Permissions are set on the temporary file before any content goes in, and again on the final
    // path after commit.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    // QSaveFile replaces the target only when commit succeeds; otherwise the old file stays and
    // the caller gets IOError.
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool matches(const QJsonObject& stored, const Keychain::Item& q, bool caseInsensitive) {
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The access group always compares case-sensitively; the account and the label never take
    // part.
    return stored.value(QLatin1String("description")).toString().compare(q.description, cs) == 0 &&
           QString::fromUtf8(bytes(stored.value(QLatin1String("generic"))))
                   .compare(QString::fromUtf8(q.generic), cs) == 0 &&
           stored.value(QLatin1String("accessGroup")).toString() == q.accessGroup;
}

int indexOf(const QJsonArray& items, const Keychain::Item& q, bool caseInsensitive) {
    for (int i = 0; i < items.size(); ++i)
        if (matches(items.at(i).toObject(), q, caseInsensitive))
            return i;
    return -1;
}

} // namespace

Keychain::Status Keychain::find(const Item& query, QByteArray* data, bool caseInsensitive) {
    QMutexLocker lock(&gMutex);
    const QJsonArray items = readAll();
    const int i = indexOf(items, query, caseInsensitive);
    if (i < 0)
        return ItemNotFound;
    if (data)
        *data = bytes(items.at(i).toObject().value(QLatin1String("data")));
    return Success;
}

Keychain::Status Keychain::add(const Item& item) {
    QMutexLocker lock(&gMutex);
    QJsonArray items = readAll();
    // The duplicate check is case-sensitive, so items that differ only in case can both be added,
    // and a case-insensitive find then returns the first of them.
    if (indexOf(items, item, false) >= 0)
        return DuplicateItem;
    items.append(QJsonObject{{QLatin1String("description"), item.description},
                             {QLatin1String("generic"), text(item.generic)},
                             {QLatin1String("account"), item.account},
                             {QLatin1String("label"), item.label},
                             {QLatin1String("accessGroup"), item.accessGroup},
                             {QLatin1String("data"), text(item.data)}});
    return writeAll(items) ? Success : IOError;
}

Keychain::Status Keychain::update(const Item& query, const QByteArray& data) {
    QMutexLocker lock(&gMutex);
    QJsonArray items = readAll();
    const int i = indexOf(items, query, false);
    if (i < 0)
        return ItemNotFound;
    QJsonObject stored = items.at(i).toObject();
    // Only the secret changes; every other stored attribute keeps its value.
    stored.insert(QLatin1String("data"), text(data));
    items.replace(i, stored);
    return writeAll(items) ? Success : IOError;
}

} // namespace ns
