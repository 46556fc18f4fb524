/*
 * Reads each deployment value from the settings under its own key, with a default on 127.0.0.1.
 * The four host URLs go through withSlash, so callers can append a path such as "do.php" directly.
 * The login host, keychain access group and customer-service values are returned exactly as
 * stored.
 */
#include "net/Deployment.h"

#include "platform/foundation/Settings.h"

namespace {

QString withSlash(QString url) {
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

} // namespace

QString Deployment::serverRoot() {
    return withSlash(ns::Settings::value(QStringLiteral("server_root"),
                                         QStringLiteral("http://127.0.0.1:8080/")));
}

QString Deployment::staticHost() {
    return withSlash(ns::Settings::value(QStringLiteral("static_host"),
                                         QStringLiteral("http://127.0.0.1:8080/static/")));
}

QString Deployment::imageHost() {
    return withSlash(ns::Settings::value(QStringLiteral("image_host"),
                                         QStringLiteral("http://127.0.0.1:8080/image/")));
}

QString Deployment::webHost() {
    return withSlash(ns::Settings::value(QStringLiteral("web_host"),
                                         QStringLiteral("http://127.0.0.1:8080/web/")));
}

// No trailing slash is added and the default has no scheme, so this text is not a base to append
// paths to.
QString Deployment::desktopLoginHost() {
    return ns::Settings::value(QStringLiteral("desktop_login_host"),
                               QStringLiteral("127.0.0.1:8080/web/login"));
}

QString Deployment::keychainAccessGroup() {
    return ns::Settings::value(QStringLiteral("keychain_access_group"),
                               QStringLiteral("com.pollmint.app"));
}

QString Deployment::customerServiceNumber() {
    return ns::Settings::value(QStringLiteral("customer_service_number"),
                               QStringLiteral("400-800-1234"));
}

QString Deployment::customerServiceEmail() {
    return ns::Settings::value(QStringLiteral("customer_service_email"),
                               QStringLiteral("service@pollmint.example"));
}
