// The member's contacts (the e-mail address and the phone number) as every screen that reads them
// from the server stores them: each complete reply writes them as they stand, blank included, and
// only a reply without its data leaves them alone. The readers are every caller of the contacts'
// store (GetSelfBasicInfoModel::storeContacts): the account page and the settings page
// ("getBasic"), the prize tab and the exchange information page ("getInfoForExchange").
#include "account/AccountDetailVC.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/SettingViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "rewards/DuihuanViewController.h"
#include "rewards/JiangPingViewController.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Named rather than anonymous: the unity build puts this file in one batch with others.
namespace storedcontacts {

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}
std::optional<QString> stored(const QString& key) {
    return store().stringForKey(key);
}

const QString kOldEmail = QStringLiteral("old@pollmint.cn");
const QString kOldPhone = QStringLiteral("13000000000");

class StoredContacts : public SandboxFixture {
protected:
    void SetUp() override {
        demoDataDir = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-contacts"));
        store().setObject(kOldEmail, keys::email);
        store().setObject(kOldPhone, keys::phoneNum);
        store().setObject(QStringLiteral("N"), keys::valid_email);
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        screen.reset();
        driver.settle();
        SandboxFixture::TearDown();
    }
    void startAgain() {
        TearDown();
        support::resetAppState();
        SetUp();
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::ViewController> screen;
};

struct Reader {
    const char* what;
    QString action;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    // The reply has been taken in (every complete reply below carries this page's marker).
    std::function<bool(const ui::ViewController&)> tookData;
};

std::vector<Reader> readers() {
    const auto confirmed = [](const ui::ViewController&) {
        return stored(keys::valid_email) == QStringLiteral("Y");
    };
    return {
        {"the account page", QStringLiteral("getBasic"),
         [] { return std::make_shared<AccountDetailVC>(); }, confirmed},
        {"the settings page", QStringLiteral("getBasic"),
         [] { return std::make_shared<SettingViewController>(); }, confirmed},
        {"the prize tab", QStringLiteral("getInfoForExchange"),
         [] { return std::make_shared<JiangPingViewController>(); }, confirmed},
        {"the exchange information page", QStringLiteral("getInfoForExchange"),
         [] { return std::make_shared<DuihuanViewController>(); },
         [](const ui::ViewController& page) {
             return static_cast<const DuihuanViewController&>(page).rightDataArray().size() == 5;
         }},
    };
}

TEST_F(StoredContacts, ACompleteReplyWritesEachContactAsItStandsAndOneWithoutDataNone) {
    struct Case {
        const char* what;
        std::optional<QJsonObject> contacts; // nothing: the reply has no data
        QString email, phone;
    };
    const Case cases[] = {
        {"both cleared", QJsonObject{{"login_id", ""}, {"mobile", ""}}, "", ""},
        {"both null", QJsonObject{{"login_id", QJsonValue::Null}, {"mobile", QJsonValue::Null}}, "",
         ""},
        {"both changed", QJsonObject{{"login_id", "new@pollmint.cn"}, {"mobile", "13912345678"}},
         "new@pollmint.cn", "13912345678"},
        {"e-mail null, phone kept as it is",
         QJsonObject{{"login_id", QJsonValue::Null}, {"mobile", kOldPhone}}, "", kOldPhone},
        {"both left out", QJsonObject(), kOldEmail, kOldPhone},
        {"no data", std::nullopt, kOldEmail, kOldPhone},
    };
    for (const Reader& reader : readers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.what) + ", " + c.what);
            QJsonObject body{{"code", 1}, {"txt", ""}};
            if (c.contacts) {
                QJsonObject data = *c.contacts;
                data.insert("valid_email", "Y");
                data.insert("nickname", "演示用户");
                body.insert("data", data);
            }
            scriptJson(reader.action, body);
            screen = reader.make();
            screen->setTitle(QStringLiteral("页面"));
            driver.showInNavigation(screen);
            ASSERT_TRUE(waitForRequest(reader.action));
            if (c.contacts) {
                ASSERT_TRUE(driver.waitUntil([&] { return reader.tookData(*screen); }));
            } else {
                // A success without its data is refused on the page.
                ASSERT_TRUE(driver.waitForAlert());
                EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
            }
            driver.settle();
            EXPECT_EQ(stored(keys::email), c.email);
            EXPECT_EQ(stored(keys::phoneNum), c.phone);
            startAgain();
        }
    }
}

} // namespace storedcontacts
