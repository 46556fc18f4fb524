#pragma once

#include <QString>

namespace ns {

// Deployment settings: an INI file named by POLLMINT_CONFIG (keys at top level), each key
// overridable by the environment variable POLLMINT_ + the key in upper case
// (server_root -> POLLMINT_SERVER_ROOT). Read on every call.
class Settings {
public:
    static QString value(const QString& name, const QString& fallback = {});
};

} // namespace ns
