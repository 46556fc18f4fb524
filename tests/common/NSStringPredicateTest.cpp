/*
 * Runs a table of validator cases: each row holds a validator function, its name for the failure
 * trace, a text and the expected verdict. One test checks every row. The rows probe whole-text
 * matching with extra characters, trailing newlines, leading spaces, full-width digits and empty
 * text.
 */
#include "common/records/NSStringPredicate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The validator comes before the name, so that V below can fill both fields.
struct Case {
    bool (*validator)(const QString&);
    const char* name;
    QString text;
    bool valid;
};

// Expands to the function pointer followed by the function's name as text, the first two fields of
// a Case.
#define V(f) &NSStringPredicate::f, #f

// Built once, on the first call, and shared by every later call.
const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {V(isValidateMobile), QStringLiteral("13912345678"), true},
        {V(isValidateMobile), QStringLiteral("14412345678"), true},
        {V(isValidateMobile), QStringLiteral("15012345678"), true},
        {V(isValidateMobile), QStringLiteral("17012345678"), true},
        {V(isValidateMobile), QStringLiteral("18012345678"), true},
        {V(isValidateMobile), QStringLiteral("15412345678"), false},
        {V(isValidateMobile), QStringLiteral("17412345678"), false},
        {V(isValidateMobile), QStringLiteral("12012345678"), false},
        {V(isValidateMobile), QStringLiteral("1391234567"), false},
        {V(isValidateMobile), QStringLiteral("139123456789"), false},
        {V(isValidateMobile), QStringLiteral("+8613912345678"), false},
        // A comma is no digit, whatever position it takes.
        {V(isValidateMobile), QStringLiteral("18,12345678"), false},
        {V(isValidateMobile), QStringLiteral("14,12345678"), false},
        // Full-width digits look like digits but are not sent as such.
        {V(isValidateMobile), QStringLiteral("139１２３４５６７８"), false},
        {V(isValidateMobile), QStringLiteral("13912345678\n"), false},
        {V(isValidateMobile), QString(), false},

        {V(isValidateEmail), QStringLiteral("member.one+x@mail.example.com"), true},
        {V(isValidateEmail), QStringLiteral("a@b.info"), true},
        {V(isValidateEmail), QStringLiteral("a@b.c"), false},
        {V(isValidateEmail), QStringLiteral("a@b.abcde"), false},
        {V(isValidateEmail), QStringLiteral("ab.com"), false},
        {V(isValidateEmail), QStringLiteral(" a@b.com"), false},

        {V(isValidateZhengshu), QStringLiteral("-42"), true},
        {V(isValidateZhengshu), QStringLiteral("0"), true},
        {V(isValidateZhengshu), QStringLiteral("4.2"), false},
        {V(isValidateZhengshu), QStringLiteral("+42"), false},
        {V(isValidateZhengshu), QString(), false},

        {V(isValidateXiaoshu), QStringLiteral("-3.25"), true},
        {V(isValidateXiaoshu), QStringLiteral("17"), true},
        {V(isValidateXiaoshu), QStringLiteral(".5"), false},
        {V(isValidateXiaoshu), QStringLiteral("5."), false},
        {V(isValidateXiaoshu), QStringLiteral("1.2.3"), false},

        {V(isValidateZiMu), QStringLiteral("abcXYZ"), true},
        {V(isValidateZiMu), QString(), false},
        {V(isValidateZiMu), QStringLiteral("abc1"), false},
        {V(isValidateZiMu), QStringLiteral("中文"), false},

        {V(isValidateShuziZimuXiahuaxian), QString(), true},
        {V(isValidateShuziZimuXiahuaxian), QStringLiteral("user_01"), true},
        {V(isValidateShuziZimuXiahuaxian), QStringLiteral("user-01"), false},

        {V(isValidateUrl), QStringLiteral("www.example.com/path/page?a=1&b=2"), true},
        {V(isValidateUrl), QStringLiteral("https://example.com:8443"), true},
        {V(isValidateUrl), QStringLiteral("ftp://files.example.org/pub/"), true},
        {V(isValidateUrl), QStringLiteral("http://localhost"), false},
        {V(isValidateUrl), QStringLiteral("example.com"), false},
        {V(isValidateUrl), QStringLiteral("https://example.com/a b"), false},
    };
    return list;
}

#undef V

} // namespace

TEST(NSStringPredicate, EachValidatorComparesTheWholeText) {
    for (const auto& c : cases()) {
        // Names the validator and quotes the text, so a failing row can be found.
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text.toStdString() + "\"");
        EXPECT_EQ(c.validator(c.text), c.valid);
    }
}
