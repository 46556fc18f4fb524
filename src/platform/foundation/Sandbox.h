#pragma once

#include <QString>

namespace ns {

// The app's folders. One data root (POLLMINT_HOME) holds Documents, Library/Caches and
// Library/Preferences; deleting it is a reinstall. The keychain file lives outside it
// (POLLMINT_KEYCHAIN) and the read-only resources come from POLLMINT_RESOURCES, by default the
// "resources" folder beside the executable or in its install prefix's share/pollmint.
// Every call reads the environment, so tests can point them at fresh folders.
class Sandbox {
public:
    static QString homeDirectory();
    static QString documentsDirectory();
    static QString cachesDirectory();
    static QString preferencesDirectory();
    static QString keychainFile();
    static QString resourcesDirectory();

    // Creates the folder (and its parents) with owner-only access when it is missing.
    static bool ensureDirectory(const QString& path);
};

} // namespace ns
