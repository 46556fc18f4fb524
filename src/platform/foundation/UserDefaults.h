#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "platform/foundation/ObserverList.h"

namespace ns {

// A stored value: text, or raw bytes (the avatar picture).
using DefaultsValue = std::variant<QString, QByteArray>;

// The persistent key-value store of the app's settings. The writes made in one turn of the event
// loop go to disk together, as one atomic write of the owner-only file, at the end of that turn
// (at once on synchronize() and when the store goes away). The file is written on a worker, one
// write after another in their order (ns::Dispatch::serial): the main thread never waits for the
// disk. Registered defaults answer reads of absent keys and are never persisted. Main thread
// only.
class UserDefaults {
public:
    using Observer = std::function<void(const std::optional<DefaultsValue>& oldValue,
                                        const std::optional<DefaultsValue>& newValue)>;

    static UserDefaults& standardUserDefaults();
    // Forgets the in-memory store, its observers and registered defaults and reads the file
    // of the current data root again: a fresh start of the process for this store.
    static void resetStandardUserDefaults();

    std::optional<DefaultsValue> objectForKey(const QString& key) const;
    // The text stored under the key; nothing when absent or when it holds bytes.
    std::optional<QString> stringForKey(const QString& key) const;
    std::optional<QByteArray> dataForKey(const QString& key) const;

    void setObject(const QString& value, const QString& key);
    void setData(const QByteArray& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Hands the writes not yet on disk to the file's worker now; they are there once the
    // writes before them are (waitForWrites()).
    void synchronize();
    // Blocks until every write handed over has reached the file; false when the last of them
    // could not be written.
    bool waitForWrites() const;

    void registerDefaults(const QHash<QString, DefaultsValue>& defaults);

    // The observer runs on every write or removal of the key with the values before and after.
    // It is removed when `context` is destroyed or through removeObserver.
    void addObserver(QObject* context, const QString& key, Observer observer);
    void removeObserver(QObject* context, const QString& key = {});

    QString filePath() const { return path_; }

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    explicit UserDefaults(QString path);
    void load();
    void save() const;
    void scheduleSave();
    void change(const QString& key, std::optional<DefaultsValue> value);

    QString path_;
    QHash<QString, DefaultsValue> values_;
    QHash<QString, DefaultsValue> registered_;
    ObserverList<Observer> observers_;
    // The context of the save queued for the end of this turn; it goes with the store.
    std::unique_ptr<QObject> saveContext_;
    bool savePending_ = false;
};

} // namespace ns
