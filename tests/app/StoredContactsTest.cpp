// The member's contacts (the e-mail address and the phone number) and their confirmations as every
// screen that reads them from the server stores them: each complete reply writes them as they
// stand, blank included, and only a reply without its data leaves them alone. A contact a complete
// reply leaves out is removed by the exchange information ("getInfoForExchange": the prize tab and
// the exchange information page) and kept by the member's basic record ("getBasic": the account
// page and the settings page); a confirmation follows the reply everywhere.
#include "account/AccountDetailVC.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/SettingViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "rewards/DuihuanViewController.h"
#include "rewards/JiangPingViewController.h"
#include "support/AnsweredActions.h"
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
    bool leftOutRemoved = false; // a contact the reply leaves out is removed
    bool storesConfirmations = true;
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
         [] { return std::make_shared<JiangPingViewController>(); }, confirmed, true},
        {"the exchange information page", QStringLiteral("getInfoForExchange"),
         [] { return std::make_shared<DuihuanViewController>(); },
         [](const ui::ViewController& page) {
             return static_cast<const DuihuanViewController&>(page).rightDataArray().size() == 5;
         },
         true, false},
    };
}

TEST_F(StoredContacts, ACompleteReplyWritesEachContactAsItStandsAndOneWithoutDataNone) {
    struct Case {
        const char* what;
        std::optional<QJsonObject> contacts; // nothing: the reply has no data
        QString email, phone;
        bool leftOut = false; // what the reply leaves out
    };
    const Case cases[] = {
        {"both cleared", QJsonObject{{"login_id", ""}, {"mobile", ""}}, "", ""},
        {"both null", QJsonObject{{"login_id", QJsonValue::Null}, {"mobile", QJsonValue::Null}}, "",
         ""},
        {"both changed", QJsonObject{{"login_id", "new@pollmint.cn"}, {"mobile", "13912345678"}},
         "new@pollmint.cn", "13912345678"},
        {"e-mail null, phone kept as it is",
         QJsonObject{{"login_id", QJsonValue::Null}, {"mobile", kOldPhone}}, "", kOldPhone},
        {"both left out", QJsonObject(), kOldEmail, kOldPhone, true},
        {"phone left out", QJsonObject{{"login_id", "new@pollmint.cn"}}, "new@pollmint.cn",
         kOldPhone, true},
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
            const auto expected = [&](const QString& old, const QString& value) {
                return c.leftOut && reader.leftOutRemoved && value == old
                           ? std::nullopt
                           : std::optional<QString>(value);
            };
            EXPECT_EQ(stored(keys::email), expected(kOldEmail, c.email));
            EXPECT_EQ(stored(keys::phoneNum), expected(kOldPhone, c.phone));
            startAgain();
        }
    }
}

// The confirmations follow a complete reply: each is stored as the reply gives it, blank
// included, and one the reply leaves out is removed.
TEST_F(StoredContacts, TheConfirmationsFollowACompleteReply) {
    struct Case {
        const char* what;
        QJsonObject given;
        std::optional<QString> email, mobile;
    };
    const Case cases[] = {
        {"both given", QJsonObject{{"valid_email", "N"}, {"valid_mobile", "Y"}}, "N", "Y"},
        {"e-mail's blank, mobile's left out", QJsonObject{{"valid_email", ""}}, "", std::nullopt},
        {"e-mail's left out, mobile's null", QJsonObject{{"valid_mobile", QJsonValue::Null}},
         std::nullopt, ""},
    };
    for (const Reader& reader : readers()) {
        if (!reader.storesConfirmations)
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.what) + ", " + c.what);
            store().setObject(QStringLiteral("Y"), keys::valid_email);
            store().setObject(QStringLiteral("Y"), keys::valid_mobile);
            QJsonObject data = c.given;
            data.insert("login_id", kOldEmail);
            data.insert("mobile", kOldPhone);
            scriptJson(reader.action, {{"code", 1}, {"txt", ""}, {"data", data}});
            support::AnsweredActions answered;
            screen = reader.make();
            screen->setTitle(QStringLiteral("页面"));
            driver.showInNavigation(screen);
            ASSERT_TRUE(answered.waitFor(reader.action));
            driver.settle();
            EXPECT_EQ(stored(keys::valid_email), c.email);
            EXPECT_EQ(stored(keys::valid_mobile), c.mobile);
            startAgain();
        }
    }
}

} // namespace storedcontacts
