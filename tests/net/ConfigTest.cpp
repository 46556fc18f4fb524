/*
 * Checks that Config's static setters, getters and removers keep text in the standard UserDefaults
 * under the keys from UserDefaultsKeys. The values must outlive a reset of the defaults, and
 * changes must reach the observers of a key. A value that is not text reads as absent.
 */
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using ns::UserDefaults;

TEST(Config, TokenIsAbsentUntilSetAndReplacedBySecondSet) {
    // The test expects no token before the first set.
    EXPECT_FALSE(Config::token());
    Config::setToken(QStringLiteral("first"));
    Config::setToken(QStringLiteral("second"));
    EXPECT_EQ(Config::token(), QStringLiteral("second"));
    Config::removeToken();
    EXPECT_FALSE(Config::token());
}

TEST(Config, EveryKeyReadsBackAfterARestart) {
    struct Case {
        void (*set)(const QString&);
        std::optional<QString> (*get)();
        QString key;
    };
    // Each row pairs a Config setter and getter with the key they must write.
    const std::vector<Case> cases = {
        {Config::setLoginRecord, Config::loginRecord, keys::LoginRecord},
        {Config::setLoginBySNSNummber, Config::snsNummber, keys::SNSNummber},
        {Config::setCurrentSnsAuthedNummber, Config::currentSnsAuthedNummber,
         keys::CurrentSNSAuthedNummber},
        {Config::setAPNSActivity, Config::aPNSActivity, keys::APNS_Activity},
        {Config::setShowWhichSurvey, Config::showWhichSurvey, keys::WhichSurvey},
        {Config::setToken, Config::token, keys::token},
        {Config::setAfterNewFeatureShow, Config::afterNewFeatureShow, keys::AfterNFShow},
    };
    for (const auto& c : cases)
        c.set(QStringLiteral("value of ") + c.key);

    // Stands for a restart: the reads below must find the values again after the shared defaults
    // are reset.
    UserDefaults::resetStandardUserDefaults();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(c.get(), QStringLiteral("value of ") + c.key);
        // The store is read directly as well, to show each value sits under its own key.
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(c.key),
                  QStringLiteral("value of ") + c.key);
    }
}

TEST(Config, RemovingAnAbsentKeyChangesNothing) {
    Config::setToken(QStringLiteral("t"));
    Config::removeShowWhichSurvey();
    EXPECT_FALSE(Config::showWhichSurvey());
    EXPECT_EQ(Config::token(), QStringLiteral("t"));
}

TEST(Config, BytesUnderAKeyReadAsNoText) {
    UserDefaults::standardUserDefaults().setData(QByteArray("x"), keys::token);
    // Bytes are not text, so the getter reports no token.
    EXPECT_FALSE(Config::token());
}

TEST(Config, RemovalsReachTheStoreAndItsObservers) {
    QObject context;
    std::vector<bool> presentAfter;
    UserDefaults::standardUserDefaults().addObserver(
        &context, keys::AfterNFShow,
        [&](const auto&, const auto& now) { presentAfter.push_back(now.has_value()); });
    Config::setAfterNewFeatureShow(QStringLiteral("AfterNFShowLogin"));
    Config::removeAfterNewFeatureShow();
    // One notice for each change, in order: present after the set and absent after the removal.
    EXPECT_EQ(presentAfter, (std::vector<bool>{true, false}));
}
