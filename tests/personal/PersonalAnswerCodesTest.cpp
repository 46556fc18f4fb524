// The answers between the server's codes and the texts the form shows.
#include "personal/PersonalAnswerCodes.h"
#include "common/records/GetSelfBasicInfoModel.h"
#include "common/records/RegisterManager.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
GetSelfBasicInfoModel record(const char* json) {
    return GetSelfBasicInfoModel::modelWithDic(QJsonDocument::fromJson(json).object());
}
} // namespace

// Each case pairs a JSON record with a pointer to the Decoded field it fills and the text that
// field must read. An empty QString means the code matches no list entry. For marriage, codes 1
// and 4 read as texts, while 5, -3 and the int maximum read unset. For car, -1 reads "没有", and 0,
// 6 and both int limits read unset.
TEST(PersonalAnswerCodes, CodesReadAsTheirListTextsAndUnknownCodesAsUnset) {
    struct Case {
        const char* json;
        // A pointer to a member of Decoded, applied with .* in the loop, so one loop can check a
        // different field for each case.
        QString PersonalAnswerCodes::Decoded::*field;
        QString text;
    };
    using D = PersonalAnswerCodes::Decoded;
    const std::vector<Case> cases = {
        {R"({"gender":"M"})", &D::sex, QStringLiteral("男")},
        {R"({"gender":"F"})", &D::sex, QStringLiteral("女")},
        {R"({"gender":"X"})", &D::sex, QString()},
        {R"({"marriage":1})", &D::marriage, QStringLiteral("未婚")},
        {R"({"marriage":4})", &D::marriage, QStringLiteral("丧偶")},
        {R"({"marriage":5})", &D::marriage, QString()},
        {R"({"marriage":-3})", &D::marriage, QString()},
        {R"({"job":"1"})", &D::job, QStringLiteral("学生")},
        {R"({"salary":8})", &D::salary, QStringLiteral("20000元及以上")},
        {R"({"family_income":10})", &D::family_income, QStringLiteral("50000元及以上")},
        {R"({"car":-1})", &D::car, QStringLiteral("没有")},
        {R"({"car":2})", &D::car, QStringLiteral("有（10万-20万元）")},
        {R"({"car":6})", &D::car, QString()},
        {R"({"car":0})", &D::car, QString()},
        {R"({"car":2147483647})", &D::car, QString()},
        {R"({"car":-2147483648})", &D::car, QString()},
        {R"({"marriage":2147483647})", &D::marriage, QString()},
        {R"({"house":1})", &D::house, QStringLiteral("无")},
        {R"({"house":2})", &D::house, QStringLiteral("有")},
        {R"({"house":3})", &D::house, QString()},
        {R"({"baby":1})", &D::baby, QStringLiteral("有")},
        {R"({"baby":2})", &D::baby, QStringLiteral("无")},
        {R"({"baby":0})", &D::baby, QString()},
    };
    for (const auto& c : cases) {
        // Labels any failed expectation with the case's JSON, so the failing row can be found in
        // the table.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(PersonalAnswerCodes::decode(record(c.json)).*(c.field), c.text);
    }
}

// A province code equal to its city code gives just the province name: 1,1 gives "北京", while 3,4
// gives "河北 石家庄". A zero or too-large code on either side gives no place.
TEST(PersonalAnswerCodes, PlaceTextNamesTheProvinceOnceForAPlaceThatIsItsOwnCity) {
    struct Case {
        int province;
        int city;
        std::optional<QString> text;
    };
    const std::vector<Case> cases = {
        {3, 4, QStringLiteral("河北 石家庄")},
        {1, 1, QStringLiteral("北京")},
        {0, 4, std::nullopt},
        {3, 0, std::nullopt},
        {3, 100000, std::nullopt},
        {100000, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.province);
        SCOPED_TRACE(c.city);
        const auto place = PersonalAnswerCodes::place(c.province, c.city);
        // Reduces the optional place to its text, so a missing place compares equal to nullopt.
        EXPECT_EQ(place ? std::optional<QString>(place->text) : std::nullopt, c.text);
    }
}

// Traced: "女" becomes "F" and "已婚" becomes "2". An education text outside its list becomes "0",
// and the unset salary is also "0". "4000-5999元" becomes "3", house "有" becomes "2", car becomes
// "2" and car_model "0". Baby "无" becomes "2" and blanks baby_birthday even though one was set.
// Province and city pass through unchanged as the last two values.
TEST(PersonalAnswerCodes, AnswersBecomeCodesForTheServer) {
    RegisterManager a;
    a.sex = QStringLiteral("女");
    a.birthday = QStringLiteral("1990-05-17");
    a.marriage = QStringLiteral("已婚");
    a.education = QStringLiteral("不在列表里");
    a.job = QStringLiteral("学生");
    a.family_income = QStringLiteral("4000-5999元");
    a.house = QStringLiteral("有");
    a.car = QStringLiteral("有（10万-20万元）");
    a.baby = QStringLiteral("无");
    a.baby_birthday = QStringLiteral("2018-03-02");

    const QStringList values =
        PersonalAnswerCodes::encode(a, QStringLiteral("3"), QStringLiteral("4"));

    // The keys list gives the order of the encoded values: the value at each position is sent
    // under the key at the same position.
    EXPECT_EQ(PersonalAnswerCodes::updateBasicKeys(),
              QStringList({"gender", "birthday", "marriage", "education", "job", "salary",
                           "family_income", "house", "car", "car_model", "baby", "baby_birthday",
                           "province", "city"}));
    EXPECT_EQ(values, QStringList({"F", "1990-05-17", "2", "0", "1", "0", "3", "2", "2", "0", "2",
                                   "", "3", "4"}));
}

// Indexes follow updateBasicKeys: 7 is house, 8 is car, 10 is baby and 11 is baby_birthday. "没有"
// is sent as -1 rather than as a list position, and a child "有" keeps its birthday.
TEST(PersonalAnswerCodes, NoCarAndAChildAreSentAsTheirOwnCodes) {
    RegisterManager a;
    a.car = QStringLiteral("没有");
    a.baby = QStringLiteral("有");
    a.baby_birthday = QStringLiteral("2018-03-02");
    a.house = QStringLiteral("无");
    a.sex = QStringLiteral("男");

    const QStringList values = PersonalAnswerCodes::encode(a, {}, {});

    EXPECT_EQ(values.at(0), QStringLiteral("M"));
    EXPECT_EQ(values.at(7), QStringLiteral("1"));  // house
    EXPECT_EQ(values.at(8), QStringLiteral("-1")); // car
    EXPECT_EQ(values.at(10), QStringLiteral("1")); // baby
    EXPECT_EQ(values.at(11), QStringLiteral("2018-03-02"));
}

// Only "date time offset" text parses, so a bare date or an empty string gives no value. The
// result is compared after toUTC, so the zone it comes back in does not matter.
TEST(PersonalAnswerCodes, DateSheetResultsReadBackAsTheirInstant) {
    const auto when =
        PersonalAnswerCodes::dateFromSheetResult(QStringLiteral("1990-05-16 16:00:00 +0000"));
    ASSERT_TRUE(when);
    EXPECT_EQ(when->toUTC(), QDateTime(QDate(1990, 5, 16), QTime(16, 0), QTimeZone::utc()));
    EXPECT_FALSE(PersonalAnswerCodes::dateFromSheetResult(QStringLiteral("1990-05-16")));
    EXPECT_FALSE(PersonalAnswerCodes::dateFromSheetResult(QString()));
}
