/*
 * Checks the device identifier. DeviceIdKeeper keeps a UDID both in the defaults under
 * UDID_InKeychain and in the keychain, and MyMD5 derives duid from it. The copy in the defaults is
 * read first, a new one is made when neither place holds one, and the keychain copy restores the
 * defaults after the app's files are gone.
 */
#include "net/DeviceIdKeeper.h"
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using ns::UserDefaults;

TEST(DeviceId, DuidIsMd5OfIdentifierWithoutHyphensAndOneUnderscore) {
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("1234-ABCD-5678"),
                                                   keys::UDID_InKeychain);
    EXPECT_EQ(MyMD5::getUUID(), QStringLiteral("1234ABCD5678"));
    // Worked example: "1234-ABCD-5678" loses its hyphens and gains an underscore before hashing,
    // and repeated calls give the same duid.
    EXPECT_EQ(MyMD5::duid(), MyMD5::md5(QStringLiteral("1234ABCD5678_")));
    EXPECT_EQ(MyMD5::duid(), MyMD5::duid());
}

TEST(DeviceId, CachedIdentifierIsUsedWithoutTheKeychain) {
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("CACHED"), keys::UDID_InKeychain);
    DeviceIdKeeper::settUDIDToKeyChain(QStringLiteral("IN-KEYCHAIN"));
    // The copy in the defaults wins over the keychain's copy.
    EXPECT_EQ(DeviceIdKeeper::UDID(), QStringLiteral("CACHED"));
}

TEST(DeviceId, NewIdentifierIsAUuidKeptInBothPlaces) {
    const QString udid = DeviceIdKeeper::UDID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(udid)
                    .hasMatch());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(keys::UDID_InKeychain), udid);
    EXPECT_EQ(DeviceIdKeeper::getUDIDFromKeyChain(), udid);
}

TEST(DeviceId, IdentifierSurvivesAReinstall) {
    const QString before = MyMD5::duid();
    // The app has gone (and written its settings) before it is removed.
    UserDefaults::standardUserDefaults().waitForWrites();
    ASSERT_TRUE(QDir(ns::Sandbox::homeDirectory()).removeRecursively());
    UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().stringForKey(keys::UDID_InKeychain));

    EXPECT_EQ(MyMD5::duid(), before);
    // The keychain copy gives the same duid and is written back into the defaults.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().stringForKey(keys::UDID_InKeychain));
}

TEST(DeviceId, SettingAgainUpdatesTheItem) {
    EXPECT_TRUE(DeviceIdKeeper::settUDIDToKeyChain(QStringLiteral("ONE")));
    EXPECT_TRUE(DeviceIdKeeper::settUDIDToKeyChain(QStringLiteral("TWO")));
    EXPECT_EQ(DeviceIdKeeper::getUDIDFromKeyChain(), QStringLiteral("TWO"));
}
