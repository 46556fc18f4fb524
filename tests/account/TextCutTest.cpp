// The fields that cut what is typed to a length (passwords, the bound number) never keep half of
// a character.
#include "SignUpFixture.h"

#include "account/LockPhoneNumViewController.h"
#include "account/RegisterPasswordVC.h"

#include <functional>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

class TextCut : public SignUpFixture {};

} // namespace

TEST_F(TextCut, FieldsCutToTheirLengthWithoutSplittingACharacter) {
    const QString emoji = QStringLiteral("😀");
    struct Case {
        const char* what;
        std::function<ui::TextField*()> field;
        int length;
    };
    const std::vector<Case> cases = {
        {"log-in password",
         [this] {
             auto login = presentLogin();
             return login->PassWordTextField();
         },
         12},
        {"sign-up password",
         [this] {
             auto step = std::make_shared<RegisterPasswordVC>();
             driver.showInNavigation(step);
             return driver.findTextField(QStringLiteral("请输入6-12位密码"));
         },
         12},
        {"bound phone number",
         [this] {
             auto screen = std::make_shared<LockPhoneNumViewController>();
             driver.showInNavigation(screen);
             return screen->valueTextField();
         },
         LockPhoneNumViewController::MaxLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TextField* field = c.field();
        ASSERT_TRUE(field);
        const QString before = QString(c.length - 1, QLatin1Char('1'));
        driver.paste(field, before + emoji);
        EXPECT_EQ(field->text(), before);
        driver.settle();
    }
}
