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

// The persistent key-value store of the app's settings. Every write goes through to disk at once
// (atomically, owner-only file), so a killed process loses nothing. Registered defaults answer
// reads of absent keys and are never persisted. Main thread only.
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
    // Writes are already on disk; kept so callers read like the platform's store.
    bool synchronize();

    void registerDefaults(const QHash<QString, DefaultsValue>& defaults);

    // The observer runs on every write or removal of the key with the values before and after.
    // It is removed when `context` is destroyed or through removeObserver.
    void addObserver(QObject* context, const QString& key, Observer observer);
    void removeObserver(QObject* context, const QString& key = {});

    QString filePath() const { return path_; }

private:
    explicit UserDefaults(QString path);
    void load();
    bool save() const;
    void change(const QString& key, std::optional<DefaultsValue> value);

    QString path_;
    QHash<QString, DefaultsValue> values_;
    QHash<QString, DefaultsValue> registered_;
    ObserverList<Observer> observers_;
};

} // namespace ns
