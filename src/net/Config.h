#pragma once

#include <QString>
#include <optional>

// The typed face of seven keys of the settings store. Every value is a text; every write and
// removal reaches the disk at once. Getters answer nothing when the key is absent.
class Config {
public:
    static std::optional<QString> loginRecord();
    static void setLoginRecord(const QString& value);

    static std::optional<QString> snsNummber();
    static void setLoginBySNSNummber(const QString& value);

    static std::optional<QString> currentSnsAuthedNummber();
    static void setCurrentSnsAuthedNummber(const QString& value);

    static std::optional<QString> aPNSActivity();
    static void setAPNSActivity(const QString& value);
    static void removeAPNSActivity();

    static std::optional<QString> showWhichSurvey();
    static void setShowWhichSurvey(const QString& value);
    static void removeShowWhichSurvey();

    static std::optional<QString> token();
    static void setToken(const QString& value);
    static void removeToken();

    static std::optional<QString> afterNewFeatureShow();
    static void setAfterNewFeatureShow(const QString& value);
    static void removeAfterNewFeatureShow();
};
