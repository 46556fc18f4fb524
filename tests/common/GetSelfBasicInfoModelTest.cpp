/*
 * Tests GetSelfBasicInfoModel::modelWithDic: numeric fields are read from JSON numbers or numeric
 * text, string fields are kept as given, and unknown keys are ignored. It also checks that a car
 * code of -1 and a given gender stay distinct from what a null or missing key yields.
 */
#include "common/records/GetSelfBasicInfoModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
GetSelfBasicInfoModel infoFromJson(const char* json) {
    return GetSelfBasicInfoModel::modelWithDic(QJsonDocument::fromJson(json).object());
}
} // namespace

TEST(GetSelfBasicInfoModel, FillsTheMyHomeFields) {
    const auto m =
        infoFromJson(R"({"avatar":"a1.jpg","grade":"7","survey_point":1200,"survey_num":3,
        "activity_num":"2","bbs_num":1,"survey_pc_num":4,"news_num":9,"uid":"u77",
        "nickname":"小明","valid_email":"Y","valid_mobile":"N","login_id":"a@b.cn",
        "mobile":"13800138000","member_id":"10001","im_pwd":"secret","unknown":1})");
    EXPECT_EQ(m.avatar, QStringLiteral("a1.jpg"));
    // grade, activity_num and member_id come in as text ("7", "2", "10001") and are read as
    // numbers.
    EXPECT_EQ(m.grade, 7);
    EXPECT_EQ(m.survey_point, 1200);
    EXPECT_EQ(m.survey_num, 3);
    EXPECT_EQ(m.activity_num, 2);
    EXPECT_EQ(m.bbs_num, 1);
    EXPECT_EQ(m.survey_pc_num, 4);
    EXPECT_EQ(m.news_num, 9);
    EXPECT_EQ(m.uid, QStringLiteral("u77"));
    EXPECT_EQ(m.nickname, QStringLiteral("小明"));
    EXPECT_EQ(m.member_id, 10001);
}

TEST(GetSelfBasicInfoModel, CodesKeepTheirMeaningOfUnsetAndNone) {
    struct Case {
        const char* json;
        int car;
        QString gender;
    };
    // A car of -1 is kept as given, while a null or absent car gives 0. A null or absent gender
    // gives an empty QString, and a number becomes its text.
    const std::vector<Case> cases = {
        {R"({"car":-1,"gender":"M"})", -1, QStringLiteral("M")},
        {R"({"gender":null})", 0, QString()},
        {R"({"car":null,"gender":3})", 0, QStringLiteral("3")},
        {R"({})", 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto m = infoFromJson(c.json);
        EXPECT_EQ(m.car, c.car);
        EXPECT_EQ(m.gender, c.gender);
    }
}
