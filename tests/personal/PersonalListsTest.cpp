// The answer lists and place lists of the personal-information form, as the form relies on them.
#include "personal/JSProvince.h"
#include "personal/PersonalAnswerCodes.h"
#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Fetches an answer list by its ASCII name, the same lists the codes are positions in.
QStringList list(const char* name) {
    return PersonalAnswerCodes::list(QString::fromLatin1(name));
}

// The lower bound of a band in yuan: "2000元以下" starts at 0, "4000-5999元" at 4000.
int lowerBound(const QString& band) {
    // Bands with "以下" start at 0. Other bands read their leading digits, and a band with neither
    // gives 0, because the empty capture converts to 0.
    if (band.contains(QStringLiteral("以下")))
        return 0;
    return QRegularExpression(QStringLiteral("^\\d+")).match(band).captured().toInt();
}

} // namespace

// These orders fix the codes checked in PersonalAnswerCodesTest. House "无" is sent as 1 and "有" as
// 2, child "有" as 1 and "无" as 2, and the first car entry "没有" as -1. Reordering any of these
// lists changes what the server receives.
TEST(PersonalLists, FixedOrdersThatTheCodesDependOn) {
    EXPECT_EQ(list("sex"), QStringList({QStringLiteral("男"), QStringLiteral("女")}));
    EXPECT_EQ(list("house"), QStringList({QStringLiteral("无"), QStringLiteral("有")}));
    EXPECT_EQ(list("child"), QStringList({QStringLiteral("有"), QStringLiteral("无")}));
    ASSERT_FALSE(list("car").isEmpty());
    EXPECT_EQ(list("car").first(), QStringLiteral("没有"));
    EXPECT_TRUE(list("work").contains(QStringLiteral("学生")));
}

TEST(PersonalLists, EveryAnswerListIsNonEmptyWithoutDuplicates) {
    for (const char* name :
         {"sex", "marry", "education", "work", "salary", "monthmoney", "car", "house", "child"}) {
        SCOPED_TRACE(name);
        const QStringList texts = list(name);
        EXPECT_FALSE(texts.isEmpty());
        // A duplicate text makes the set smaller than the list, so two answers that read the same
        // fail here. The loop below also rejects entries that are only whitespace.
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        for (const QString& text : texts)
            EXPECT_FALSE(text.trimmed().isEmpty());
    }
}

TEST(PersonalLists, SalaryAndFamilyIncomeShareAscendingBands) {
    // The save check compares positions in the two lists, so a position must mean the same band
    // in both; the family list may go higher.
    const QStringList salary = list("salary");
    const QStringList family = list("monthmoney");
    // The family list must be at least as long as the salary list, so the position loop below
    // stays inside both lists.
    ASSERT_GE(family.size(), salary.size());
    // Both lists must rise strictly by lower bound, so the position order is also the order of
    // amounts.
    for (const QStringList* bands : {&salary, &family})
        for (int i = 1; i < bands->size(); ++i)
            EXPECT_LT(lowerBound(bands->at(i - 1)), lowerBound(bands->at(i)))
                << bands->at(i).toStdString();
    for (int i = 0; i < salary.size(); ++i)
        EXPECT_EQ(lowerBound(salary.at(i)), lowerBound(family.at(i))) << i;
}

// Each place text is "name-code" with exactly one hyphen, which PlaceDesc splits. Code n must name
// entry n-1 of the citycity list. QList::value gives an empty string for a code past the end, so
// such a code fails the comparison instead of reading out of range.
TEST(PersonalLists, PlacesHaveOneHyphenACityEachAndCodesThatNameThem) {
    const std::vector<JSProvince> provinces = JSProvince::provinces();
    const QStringList names = list("citycity");
    // Requires at least 34 provinces in the place list.
    ASSERT_GE(provinces.size(), 34u);
    QSet<QString> provinceNames;
    QSet<int> cityCodes;
    for (const JSProvince& province : provinces) {
        SCOPED_TRACE(province.provinceWithID.toStdString());
        EXPECT_EQ(province.provinceWithID.count(QLatin1Char('-')), 1);
        EXPECT_FALSE(provinceNames.contains(province.name));
        provinceNames.insert(province.name);
        const PlaceDesc p(province.provinceWithID);
        ASSERT_GE(p.placeID.toInt(), 1);
        EXPECT_EQ(names.value(p.placeID.toInt() - 1), p.name);
        ASSERT_FALSE(province.cities.isEmpty());
        QSet<QString> cityNames;
        for (const QString& text : province.cities) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(text.count(QLatin1Char('-')), 1);
            const PlaceDesc city(text);
            EXPECT_FALSE(cityNames.contains(city.name));
            cityNames.insert(city.name);
            const int code = city.placeID.toInt();
            ASSERT_GE(code, 1);
            EXPECT_EQ(names.value(code - 1), city.name);
            // Only a place that is its own only city shares its province's code.
            if (code == p.placeID.toInt()) {
                EXPECT_EQ(province.cities.size(), 1);
            }
            // City codes must be unique across all provinces, not just within one province.
            EXPECT_FALSE(cityCodes.contains(code));
            cityCodes.insert(code);
        }
    }
    EXPECT_TRUE(provinceNames.contains(QStringLiteral("北京")));
    EXPECT_TRUE(provinceNames.contains(QStringLiteral("新疆")));
}

// Rebuilds both lists from the table. Each line that is not blank and not a "#" comment names a
// province followed by its cities. Each name takes the next 1-based number: with two names already
// read, the line "A B C" gives "A-3" with cities "B-4" and "C-5".
TEST(PersonalLists, PlaceListsAreTheOnesTheTableGives) {
    // scripts/gen-places writes both lists from resources/src/places.txt; a hand edit of either
    // list, or of the table without running the script, shows here.
    QFile table(ns::Bundle::resourcePath() + QStringLiteral("/src/places.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QStringList names;
    QVariantList provinces;
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        // SkipEmptyParts keeps repeated or trailing spaces from adding empty names.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.first().startsWith(QLatin1Char('#')))
            continue;
        names.append(words.first());
        const QString provinceText =
            words.first() + QLatin1Char('-') + QString::number(names.size());
        QVariantList cities;
        // A one-word line is its own only city and reuses the province's text and code.
        if (words.size() == 1)
            cities.append(provinceText);
        for (const QString& city : words.mid(1)) {
            names.append(city);
            cities.append(city + QLatin1Char('-') + QString::number(names.size()));
        }
        provinces.append(QVariantMap{{QStringLiteral("name"), provinceText},
                                     {QStringLiteral("cities"), cities}});
    }
    EXPECT_EQ(list("citycity"), names);
    // The "cities" property must equal the rebuilt maps: each holds the province text under "name"
    // and its city texts under "cities".
    EXPECT_EQ(ns::Bundle::propertyList(QStringLiteral("cities")).toList(), provinces);
}
