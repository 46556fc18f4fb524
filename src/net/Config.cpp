/*
 * Stores each named setting as a string in the standard user defaults, one getter and setter pair
 * per key, some with a remover.
 */
#include "net/Config.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Answers nothing when the key has never been set or was removed.
std::optional<QString> read(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key);
}

void write(const QString& key, const QString& value) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    // Each write and each remove is synchronised immediately, so the value is persisted before the
    // call returns.
    store.setObject(value, key);
    store.synchronize();
}

void remove(const QString& key) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.removeObjectForKey(key);
    store.synchronize();
}

} // namespace

std::optional<QString> Config::loginRecord() { return read(keys::LoginRecord); }
void Config::setLoginRecord(const QString& value) { write(keys::LoginRecord, value); }

std::optional<QString> Config::snsNummber() { return read(keys::SNSNummber); }
void Config::setLoginBySNSNummber(const QString& value) { write(keys::SNSNummber, value); }

std::optional<QString> Config::currentSnsAuthedNummber() {
    return read(keys::CurrentSNSAuthedNummber);
}
void Config::setCurrentSnsAuthedNummber(const QString& value) {
    write(keys::CurrentSNSAuthedNummber, value);
}

std::optional<QString> Config::aPNSActivity() { return read(keys::APNS_Activity); }
void Config::setAPNSActivity(const QString& value) { write(keys::APNS_Activity, value); }
void Config::removeAPNSActivity() { remove(keys::APNS_Activity); }

std::optional<QString> Config::showWhichSurvey() { return read(keys::WhichSurvey); }
void Config::setShowWhichSurvey(const QString& value) { write(keys::WhichSurvey, value); }
void Config::removeShowWhichSurvey() { remove(keys::WhichSurvey); }

// Callers treat the mere presence of this value as being logged in; an empty stored string still
// counts as present.
std::optional<QString> Config::token() { return read(keys::token); }
void Config::setToken(const QString& value) { write(keys::token, value); }
void Config::removeToken() { remove(keys::token); }

std::optional<QString> Config::afterNewFeatureShow() { return read(keys::AfterNFShow); }
void Config::setAfterNewFeatureShow(const QString& value) { write(keys::AfterNFShow, value); }
void Config::removeAfterNewFeatureShow() { remove(keys::AfterNFShow); }
