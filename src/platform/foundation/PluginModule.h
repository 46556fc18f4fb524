#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QObject;

namespace ns {

// A part of the program built as a separate module (a Qt plugin) and loaded on first use, so that
// start-up never pays for the libraries only that module links (the web engine, Qt Multimedia).
// The program and the module share nothing but a header-only interface of plain virtual classes
// declared with Q_DECLARE_INTERFACE; its id names a version, so a stale module is refused.
//
// Folders searched, in order: POLLMINT_PLUGIN_DIR alone when it is set; otherwise the
// executable's folder, then the folder the build wrote the module to.
class PluginModule {
public:
    // Where the references of the module and of the libraries it brings are looked up first.
    enum class Lookup {
        // In the program and the libraries it links, then in the module's own: the usual order.
        ProgramFirst,
        // In the module and the libraries it links. A library that resolves every reference as it
        // loads (OpenSSL's) then finds its own functions in itself rather than after looking
        // through each of the program's libraries in turn, a few milliseconds less. The usual
        // order still holds where a library is preloaded or the program is built with the
        // sanitizers: they replace the C library's allocator for the whole program, and a module
        // that found the C library's own first would free with one what the other allocated.
        OwnFirst,
    };

    // `fileName`: the module's file name on this platform; `buildDir`: where the build wrote it
    // (may be empty); `what`: how messages name it ("the web engine").
    PluginModule(QString fileName, QString buildDir, QString what,
                 Lookup lookup = Lookup::ProgramFirst);

    QString fileName() const { return fileName_; }
    QStringList searchDirs() const;

    struct Load {
        QObject* root = nullptr; // null when no folder held a loadable module
        QString error;           // why, naming every folder tried
    };
    // Loads the module from the first of `dirs` that holds it and whose root object implements
    // the interface `iid` (checked with `implements`). Each call looks afresh.
    Load load(const QStringList& dirs, const char* iid, bool (*implements)(QObject*)) const;

    template <typename Interface> struct Typed {
        Interface* provider = nullptr;
        QString error;
    };
    template <typename Interface> Typed<Interface> loadInterface(const QStringList& dirs) const {
        const Load load = this->load(dirs, qobject_interface_iid<Interface*>(), [](QObject* root) {
            return qobject_cast<Interface*>(root) != nullptr;
        });
        return {load.root ? qobject_cast<Interface*>(load.root) : nullptr, load.error};
    }

    // The process's instance of the module's interface: loaded from searchDirs() on first use
    // and kept for the life of the process (objects made by it run its code, so it is never
    // unloaded). Null when it cannot be loaded, with the reason logged; a later call looks
    // again. Each module keeps its own `cache`; a module used from several threads holds a lock
    // of its own around the call (io::io() and io::seal() do).
    template <typename Interface> Interface* shared(Interface*& cache) const {
        if (cache)
            return cache;
        const auto load = loadInterface<Interface>(searchDirs());
        if (!load.provider)
            warn(load.error);
        cache = load.provider;
        return cache;
    }

private:
    void warn(const QString& error) const;

    QString fileName_;
    QString buildDir_;
    QString what_;
    Lookup lookup_;
};

} // namespace ns
