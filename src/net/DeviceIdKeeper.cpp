/*
 * Resolves the device identifier in three tiers. The first is the settings-store cache, then the
 * keychain item, and last a freshly generated UUID that is written to the keychain. Whichever tier
 * answers, its value is copied back into the cache, so later calls skip the keychain.
 */
#include "net/DeviceIdKeeper.h"

#include "net/Deployment.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/io/IoLoader.h"
#include "platform/io/LocalInterface.h"

#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcDeviceId, "pollmint.deviceid")

namespace {

// The one item shape used by find, add and update alike, so all three address the same keychain
// entry.
ns::Keychain::Item itemQuery() {
    ns::Keychain::Item item;
    item.description = QStringLiteral("UUID");
    item.generic = QByteArrayLiteral("UUID");
    item.accessGroup = Deployment::keychainAccessGroup();
    return item;
}

} // namespace

QString DeviceIdKeeper::UDID() {
    auto& store = ns::UserDefaults::standardUserDefaults();
    // A cached value is returned as is, without comparing it to the keychain.
    if (const auto cached = store.stringForKey(keys::UDID_InKeychain))
        return *cached;

    QString udid;
    if (const auto stored = getUDIDFromKeyChain()) {
        udid = *stored;
    } else {
        // This platform always reports a system of version 7 or later.
        udid = _UDID_iOS7();
        // The write's result is not checked. When it fails, the new identifier is still cached and
        // returned, so it stays the same for as long as the cache holds it.
        settUDIDToKeyChain(udid);
    }
    store.setObject(udid, keys::UDID_InKeychain);
    // Writes the cache to disk now, not at some later sync.
    store.synchronize();
    return udid;
}

std::optional<QString> DeviceIdKeeper::getUDIDFromKeyChain() {
    QByteArray data;
    const auto status = ns::Keychain::find(itemQuery(), &data, true);
    if (status == ns::Keychain::Success)
        return QString::fromUtf8(data);
    // A missing item is the normal first-run case, so only other statuses are logged. Either way
    // the caller gets nothing.
    if (status != ns::Keychain::ItemNotFound)
        qCWarning(lcDeviceId, "KeyChain Item query Error!!! Error code:%ld", long(status));
    return std::nullopt;
}

bool DeviceIdKeeper::settUDIDToKeyChain(const QString& udid) {
    // An existing item is updated in place, so repeated calls do not add a second item.
    if (getUDIDFromKeyChain())
        return updateUDIDInKeyChain(udid);
    ns::Keychain::Item item = itemQuery();
    item.data = udid.toUtf8();
    const auto status = ns::Keychain::add(item);
    if (status != ns::Keychain::Success) {
        qCWarning(lcDeviceId, "Add KeyChain Item Error!!! Error Code:%ld", long(status));
        return false;
    }
    return true;
}

bool DeviceIdKeeper::updateUDIDInKeyChain(const QString& udid) {
    const auto status = ns::Keychain::update(itemQuery(), udid.toUtf8());
    if (status != ns::Keychain::Success) {
        qCWarning(lcDeviceId, "Update KeyChain Item Error!!! Error Code:%ld", long(status));
        return false;
    }
    return true;
}

QString DeviceIdKeeper::_UDID_iOS7() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Not used by UDID(). It falls back to the fixed all-zero text when there is no local provider or
// it reports no address.
QString DeviceIdKeeper::_UDID_iOS6() {
    io::LocalProvider* module = io::local();
    const QString address = module ? module->firstHardwareAddress() : QString();
    return address.isEmpty() ? QStringLiteral("00:00:00:00:00:00") : address;
}
