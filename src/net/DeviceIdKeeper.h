#pragma once

#include <QString>
#include <optional>

// The device identifier: cached in the settings store under "UDID_InKeychain" and kept in a
// keychain item, which outlives a reinstall.
class DeviceIdKeeper {
public:
    static QString UDID();
    static std::optional<QString> getUDIDFromKeyChain();
    // Adds the item, or updates the one found; answers success.
    static bool settUDIDToKeyChain(const QString& udid);
    static bool updateUDIDInKeyChain(const QString& udid);
    // A new identifier in the 36-character upper-case hyphenated UUID form.
    static QString _UDID_iOS7();
    // The hardware address of the first real network interface as "XX:XX:XX:XX:XX:XX".
    static QString _UDID_iOS6();
};
