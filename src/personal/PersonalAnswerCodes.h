#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class GetSelfBasicInfoModel;
class RegisterManager;

// The personal-information answers between their display texts (the entries of the bundle's
// answer lists) and the codes that "getBasic" and "updateBasic" exchange, the place text of the
// province and city codes, and the form's save checks. Pure apart from reading the lists.
//
// A code that points outside its list reads as unset, like 0: a list only ever grows at its end,
// so such a code is one this build does not know.
class PersonalAnswerCodes {
public:
    // The texts of the bundle list "name.plist"; empty when there is none.
    static QStringList list(const QString& name);

    // The answers of a "getBasic" record as the form shows them. Birth dates are there only
    // when the reply held them.
    struct Decoded {
        QString sex;
        std::optional<QString> birthday;
        QString marriage;
        QString education;
        QString job;
        QString salary;
        QString family_income;
        QString car;
        QString house;
        QString baby;
        std::optional<QString> baby_birthday;
    };
    static Decoded decode(const GetSelfBasicInfoModel& model);

    // The member's place from the record's codes, when both are set and known.
    struct Place {
        QString text; // "province city", or the province alone when the codes are equal
        QString provinceName;
        QString cityName;
        int provinceCode = 0;
        int cityCode = 0;
    };
    static std::optional<Place> place(int provinceCode, int cityCode);
    // What the city row shows for a picked place: the city alone when both names are equal.
    static QString placeText(const QString& provinceName, const QString& cityName);

    // The values of "updateBasic" after "action", "duid" and "token", in the order of
    // updateBasicKeys().
    static QStringList updateBasicKeys();
    static QStringList encode(const RegisterManager& answers, const QString& provinceCode,
                              const QString& cityCode);

    // The first failing save check's message; nothing when the answers may be saved.
    static std::optional<QString> saveCheck(const RegisterManager& answers, bool hasPlaceCodes,
                                            const QDateTime& now);

    // Age in years of 365 days at the chosen instant, as the birth-date sheet measures it: the
    // clock is moved by the device's offset from UTC first.
    static double ageInYears(const QDateTime& chosen, const QDateTime& now);
    static constexpr double MinimumAge = 14;
    static constexpr double MaximumAge = 70;

    // The instant of a date sheet's result ("yyyy-MM-dd HH:mm:ss +0000"); nothing when it is
    // not one.
    static std::optional<QDateTime> dateFromSheetResult(const QString& text);
};
