#pragma once

#include <QObject>
#include <QPointer>

namespace ui {

// A weakly held delegate. Views and screen controllers are QObjects; when the delegate is one,
// the pointer answers nullptr once it is destroyed, so a late callback (an alert answered after
// its screen closed) reaches nothing instead of freed memory. Any other delegate is held as a
// plain pointer and must outlive its use.
template <typename T> class WeakDelegate {
public:
    WeakDelegate() = default;
    WeakDelegate(T* target) { *this = target; } // NOLINT: converts like a pointer

    WeakDelegate& operator=(T* target) {
        ptr_ = target;
        guard_ = target ? dynamic_cast<QObject*>(target) : nullptr;
        guarded_ = guard_ != nullptr;
        return *this;
    }
    T* get() const { return guarded_ && !guard_ ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    QPointer<QObject> guard_;
    bool guarded_ = false;
};

} // namespace ui
