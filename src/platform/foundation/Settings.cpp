/*
 * Answers a setting from the environment first, then the INI file, then the fallback.
 */
#include "platform/foundation/Settings.h"

#include <QSettings>

namespace ns {

QString Settings::value(const QString& name, const QString& fallback) {
    const QByteArray envName = "POLLMINT_" + name.toUpper().toLatin1();
    // A variable set to empty text still wins over the file.
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    const QString file = qEnvironmentVariable("POLLMINT_CONFIG");
    if (!file.isEmpty()) {
        QSettings ini(file, QSettings::IniFormat);
        if (ini.contains(name))
            return ini.value(name).toString();
    }
    return fallback;
}

} // namespace ns
