#pragma once

#include <QObject>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace ns {

// Observers keyed by a name, each tied to a context object. An observer is dropped when its
// context is destroyed or removed, so notifying never reaches a destroyed object. Handlers may
// add or remove observers while being notified.
template <typename Handler> class ObserverList {
public:
    void add(QObject* context, const QString& name, Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->context = std::make_shared<QObject*>(context);
        entry->name = name;
        entry->handler = std::move(handler);
        std::weak_ptr<QObject*> weak = entry->context;
        QObject::connect(context, &QObject::destroyed, [weak] {
            if (auto ctx = weak.lock())
                *ctx = nullptr;
        });
        entries_.push_back(std::move(entry));
    }

    // An empty name removes every observer of the context.
    void remove(QObject* context, const QString& name = {}) {
        for (auto& e : entries_)
            if (*e->context == context && (name.isEmpty() || e->name == name))
                *e->context = nullptr;
    }

    template <typename... Args> void notify(const QString& name, const Args&... args) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto& e) { return *e->context == nullptr; }),
                       entries_.end());
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->name == name && *e->context != nullptr)
                e->handler(args...);
    }

    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::shared_ptr<QObject*> context;
        QString name;
        Handler handler;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace ns
