/*
 * Keeps the settings in memory as text or byte values, loaded once from a JSON file and saved
 * whole after changes. change() updates the map, queues at most one save per event-loop turn and
 * notifies observers; save() serializes a snapshot and hands the write to the serial worker, whose
 * outcome waitForWrites() reports.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/StoredJsonFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimer>
#include <atomic>

Q_LOGGING_CATEGORY(lcDefaults, "pollmint.defaults")

namespace ns {

namespace {

std::unique_ptr<UserDefaults>& standardSlot() {
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}

constexpr auto kFileName = "/standard.json";
// Each key maps to an object with one member: "s" for text or "d" for base64 bytes.
constexpr auto kTextTag = "s";
constexpr auto kDataTag = "d";

} // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    auto& slot = standardSlot();
    if (!slot)
        slot.reset(new UserDefaults(Sandbox::preferencesDirectory() + QLatin1String(kFileName)));
    return *slot;
}

void UserDefaults::resetStandardUserDefaults() {
    standardSlot().reset();
}

UserDefaults::UserDefaults(QString path)
    : path_(std::move(path)), saveContext_(std::make_unique<QObject>()) {
    load();
}

UserDefaults::~UserDefaults() {
    // The next store of this file reads what this one wrote.
    synchronize();
    waitForWrites();
}

void UserDefaults::scheduleSave() {
    // Coalesces: further changes made before the save runs ride on the one already queued.
    if (savePending_)
        return;
    savePending_ = true;
    // Without an application there is no event loop to defer to, so the save happens now.
    if (!QCoreApplication::instance()) {
        synchronize();
        return;
    }
    // Tied to saveContext_, so a queued save is dropped if the store is destroyed first; the
    // destructor has flushed by then.
    QTimer::singleShot(0, saveContext_.get(), [this] { synchronize(); });
}

void UserDefaults::load() {
    const QJsonObject root = StoredJsonFile::read(path_, StoredJsonFile::Shape::Object).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Entries that are not objects, or that carry neither tag, are skipped; text wins when
        // both tags are present.
        const QJsonObject item = it.value().toObject();
        if (item.contains(QLatin1String(kTextTag)))
            values_.insert(it.key(), item.value(QLatin1String(kTextTag)).toString());
        else if (item.contains(QLatin1String(kDataTag)))
            values_.insert(
                it.key(),
                QByteArray::fromBase64(item.value(QLatin1String(kDataTag)).toString().toLatin1()));
    }
}

namespace {

// Whether the last write of the settings file failed; written by the file's worker.
std::atomic<bool>& lastWriteFailed() {
    static std::atomic<bool> failed{false};
    return failed;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    Sandbox::ensureDirectory(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary and renames it on commit, so a failed write leaves the old
    // file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDefaults) << "cannot write the settings store" << path;
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(bytes);
    if (!file.commit()) {
        qCWarning(lcDefaults) << "cannot commit the settings store" << path;
        return false;
    }
    // Set again on the final name after the commit.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

void UserDefaults::save() const {
    QJsonObject root;
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        QJsonObject item;
        if (const auto* text = std::get_if<QString>(&it.value()))
            item.insert(QLatin1String(kTextTag), *text);
        else
            item.insert(QLatin1String(kDataTag),
                        QString::fromLatin1(std::get<QByteArray>(it.value()).toBase64()));
        root.insert(it.key(), item);
    }
    // The path and bytes are captured by value, so later changes to the map do not alter this
    // write.
    auto write = [path = path_, bytes = QJsonDocument(root).toJson(QJsonDocument::Compact)] {
        lastWriteFailed() = !writeFile(path, bytes);
    };
    if (QCoreApplication::instance()) {
        Dispatch::serial(std::move(write));
        return;
    }
    // Without the application (after it has gone) there is no worker: the write is made here,
    // after those handed over before.
    Dispatch::waitForSerial();
    write();
}

bool UserDefaults::waitForWrites() const {
    Dispatch::waitForSerial();
    // Only the latest write's outcome is kept: an earlier failure followed by a success reads as
    // true.
    return !lastWriteFailed();
}

std::optional<DefaultsValue> UserDefaults::objectForKey(const QString& key) const {
    // A stored value shadows a registered default of the same key.
    if (auto it = values_.find(key); it != values_.end())
        return it.value();
    if (auto it = registered_.find(key); it != registered_.end())
        return it.value();
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const {
    const auto value = objectForKey(key);
    if (value)
        if (const auto* text = std::get_if<QString>(&*value))
            return *text;
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString& key) const {
    const auto value = objectForKey(key);
    if (value)
        if (const auto* data = std::get_if<QByteArray>(&*value))
            return *data;
    return std::nullopt;
}

void UserDefaults::setObject(const QString& value, const QString& key) {
    change(key, value);
}

void UserDefaults::setData(const QByteArray& value, const QString& key) {
    change(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    change(key, std::nullopt);
}

void UserDefaults::synchronize() {
    if (!savePending_)
        return;
    savePending_ = false;
    save();
}

void UserDefaults::change(const QString& key, std::optional<DefaultsValue> value) {
    const auto before = objectForKey(key);
    // Storing the value already stored, or removing a key that is not there, leaves the file
    // alone (the home page removes a one-time key on every appearance).
    const auto stored = values_.constFind(key);
    const bool changes = value ? stored == values_.constEnd() || stored.value() != *value
                               : stored != values_.constEnd();
    if (changes) {
        if (value)
            values_.insert(key, *value);
        else
            values_.remove(key);
        scheduleSave();
    }
    // Read again after the change: removing a key that has a registered default reports that
    // default as the new value.
    const auto after = objectForKey(key);

    // Observers hear every call, even one that left the value unchanged.
    observers_.notify(key, before, after);
}

void UserDefaults::registerDefaults(const QHash<QString, DefaultsValue>& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

void UserDefaults::addObserver(QObject* context, const QString& key, Observer observer) {
    observers_.add(context, key, std::move(observer));
}

void UserDefaults::removeObserver(QObject* context, const QString& key) {
    observers_.remove(context, key);
}

} // namespace ns
