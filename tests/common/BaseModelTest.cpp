/*
 * Tests how a record derived from BaseModel fills its fields from a JSON object, one key per field
 * through fill. It also checks how fill converts or skips values whose JSON type differs from the
 * field's type. SampleRecord gives each field a start value that is not a default, so a skipped
 * key shows up as that value surviving.
 */
#include "common/records/BaseModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

struct SampleRecord : BaseModel {
    QString name = QStringLiteral("unset");
    int count = -7;
    qint64 big = 0;
    double price = 0;
    bool open = false;
    QJsonArray items;

    static SampleRecord modelWithDic(const QJsonObject& dic) {
        SampleRecord r;
        fill(dic, QStringLiteral("name"), r.name);
        fill(dic, QStringLiteral("count"), r.count);
        fill(dic, QStringLiteral("big"), r.big);
        fill(dic, QStringLiteral("price"), r.price);
        fill(dic, QStringLiteral("open"), r.open);
        fill(dic, QStringLiteral("items"), r.items);
        return r;
    }
};

// If the JSON is malformed, QJsonDocument gives a null document whose object() is empty, so every
// field keeps its start value.
SampleRecord fromJson(const char* json) {
    return SampleRecord::modelWithDic(QJsonDocument::fromJson(json).object());
}

} // namespace

TEST(BaseModel, FillsFieldsAndIgnoresUnknownKeys) {
    const auto r = fromJson(
        R"({"name":"张三","count":5,"big":12345678901,"price":1.5,"open":true,"items":[1],"extra":9})");
    EXPECT_EQ(r.name, QStringLiteral("张三"));
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.big, 12345678901);
    EXPECT_DOUBLE_EQ(r.price, 1.5);
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.items.size(), 1);
}

TEST(BaseModel, ToleratesTextNumbersNullsAndWrongTypes) {
    struct Case {
        const char* json;
        QString name;
        int count;
    };
    // The expected values per case: a number becomes its text for the string field. Null, an
    // object or an array leaves the start values. A text count is read from its leading digits
    // after spaces: " -12abc" gives -12, "five" gives 0, and "99999999999" clamps to 2147483647.
    // true counts as 1, and a missing key leaves -7.
    const std::vector<Case> cases = {
        {R"({"name":7,"count":"5"})", QStringLiteral("7"), 5},
        {R"({"name":null,"count":null})", QStringLiteral("unset"), -7},
        {R"({"name":{"a":1},"count":[1]})", QStringLiteral("unset"), -7},
        {R"({"count":" -12abc"})", QStringLiteral("unset"), -12},
        {R"({"count":"five"})", QStringLiteral("unset"), 0},
        {R"({"count":"99999999999"})", QStringLiteral("unset"), 2147483647},
        {R"({"count":true})", QStringLiteral("unset"), 1},
        {R"({})", QStringLiteral("unset"), -7},
    };
    for (const auto& c : cases) {
        // Puts the JSON of the current case into the output of any failing expectation.
        SCOPED_TRACE(c.json);
        const auto r = fromJson(c.json);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.count, c.count);
    }
}
