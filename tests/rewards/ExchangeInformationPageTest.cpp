/*
 * Checks DuihuanViewController against a scripted getInfoForExchange reply: the five rows it
 * shows, the contact fields it writes to UserDefaults, and the alert it raises for each reply code
 * or a stopped sandbox. SetUp gives every test a token. open() builds a fresh page, shows it
 * inside a navigation and settles, and the tests then read rows through value() and stored keys
 * through stored(). Several tests seed UserDefaults first, so a key that keeps its old value can
 * be told apart from one cleared to empty or one removed.
 */
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "rewards/DuihuanViewController.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ExchangeInformationPage : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-info"));
    }
    // The root is detached and the page dropped before settle runs, and all of this happens before
    // the base fixture's TearDown.
    void TearDown() override {
        driver.setRoot(nullptr);
        page.reset();
        driver.settle();
        SandboxFixture::TearDown();
    }
    // Title and bottom-bar hiding are set before the page is shown, as a push would have them.
    void open() {
        page = std::make_shared<DuihuanViewController>();
        page->setTitle(QStringLiteral("兑换信息"));
        page->setHidesBottomBarWhenPushed(true);
        driver.showInNavigation(page);
        driver.settle();
    }
    QString value(int row) {
        auto* cell = page->tableView()->cellForRowAtIndexPath({0, row});
        return cell ? cell->detailTextLabel()->text() : QStringLiteral("<none>");
    }
    // An empty optional means the key is absent, while an empty QString means it was stored empty;
    // the tests assert these two cases separately.
    static std::optional<QString> stored(const QString& key) {
        return ns::UserDefaults::standardUserDefaults().stringForKey(key);
    }

    support::ScreenDriver driver;
    std::shared_ptr<DuihuanViewController> page;
};

} // namespace

TEST_F(ExchangeInformationPage, ShowsTheFiveValuesAndStoresTheContactsButNotTheIdCard) {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    // The seeded values give the null fields something to keep or clear: the name must survive its
    // null, and the email must not.
    defaults.setObject(QStringLiteral("old@example.com"), keys::email);
    defaults.setObject(QStringLiteral("旧名"), keys::name);
    // A null name, an empty alipay, a numeric qq and a null login_id each take a different storage
    // path; the id card is present but must not be written.
    scriptJson(QStringLiteral("getInfoForExchange"),
               {{"code", 1},
                {"txt", ""},
                {"data", QJsonObject{{"name", QJsonValue::Null},
                                     {"address", "上海市演示路1号"},
                                     {"alipay", ""},
                                     {"qq", 10001},
                                     {"id", "110101199003070011"},
                                     {"login_id", QJsonValue::Null},
                                     {"survey_point", QJsonValue::Null}}}});
    open();
    // The hint is checked right after open(), before the reply has been waited for.
    EXPECT_TRUE(driver.hasText(QStringLiteral("兑换奖品时，会自动绑定相关信息")));
    // Waits for the request itself, then checks it went to the do.php path with its parameters,
    // token included, outside the URL query.
    const auto request = waitForRequest(QStringLiteral("getInfoForExchange"));
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->url.path().endsWith(QStringLiteral("/do.php")));
    EXPECT_FALSE(request->url.hasQuery());
    EXPECT_EQ(request->parameter("token"), QStringLiteral("tok-info"));
    // Waits for all five values before settling, so the table has laid out a row for each one.
    ASSERT_TRUE(driver.waitUntil([&] { return page->rightDataArray().size() == 5; }));
    driver.settle();
    // Labels and values are listed in row order, top to bottom.
    const QStringList labels = {"姓名", "地址", "支付宝", "QQ", "身份证号"};
    const QStringList values = {"", "上海市演示路1号", "", "10001", "110101199003070011"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(page->tableView()->cellForRowAtIndexPath({0, row})->textLabel()->text(),
                  labels[row]);
        // A null shows as empty text, and the numeric qq shows as its digits.
        EXPECT_EQ(value(row), values[row]) << row;
    }
    EXPECT_EQ(stored(keys::name), QStringLiteral("旧名")); // null: left as it was
    EXPECT_EQ(stored(keys::address), QStringLiteral("上海市演示路1号"));
    EXPECT_EQ(stored(keys::alipay), QString());
    // The number 10001 is stored as the text "10001".
    EXPECT_EQ(stored(keys::QQ), QStringLiteral("10001"));
    EXPECT_EQ(stored(keys::email), QString());       // null: the member has none
    EXPECT_EQ(stored(keys::phoneNum), std::nullopt); // absent: left alone
    // The id card appears in the fifth row, but this page does not store it.
    EXPECT_EQ(stored(keys::Host_idCard), std::nullopt);
}

TEST_F(ExchangeInformationPage, CodeMinusOneWarnsAndItsButtonForgetsTheLogInAndPresentsIt) {
    // The balance is seeded so the test can see the log-in failure remove it.
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("500"), keys::survey_point);
    scriptJson(QStringLiteral("getInfoForExchange"), {{"code", -1}, {"txt", "登录已过期"}});
    open();
    ASSERT_TRUE(driver.waitForAlert());
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_EQ(alert->message, QStringLiteral("登录已过期"));
    // This tag marks the alert whose confirm button logs out; other codes use tag 0.
    EXPECT_EQ(alert->tag, DuihuanViewController::LoginFailureTag);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_FALSE(Config::token().has_value());
    EXPECT_FALSE(stored(keys::survey_point).has_value());
    // After confirming, a screen is presented on top, so the chain holds two controllers.
    EXPECT_EQ(driver.presentedChain().size(), 2u);
    // The row exists but stays empty, because the reply carried no data.
    EXPECT_EQ(value(0), QString());
}

TEST_F(ExchangeInformationPage, ASuccessWithoutTheInformationIsRefusedAndChangesNothingStored) {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    const std::vector<std::pair<QString, QString>> before = {{keys::name, "张三"},
                                                             {keys::address, "旧地址"},
                                                             {keys::phoneNum, "13800000001"},
                                                             {keys::email, "a@example.com"}};
    for (const auto& [key, value] : before)
        defaults.setObject(value, key);
    // Code 1 without a data field counts as a failure, not as an empty record.
    scriptJson(QStringLiteral("getInfoForExchange"), {{"code", 1}, {"txt", "成功"}});
    open();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("获取兑换信息失败"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    for (const auto& [key, value] : before)
        EXPECT_EQ(stored(key), value) << key.toStdString();

    // Information that leaves a contact out removes it; a null one is cleared.
    scriptJson(QStringLiteral("getInfoForExchange"),
               {{"code", 1}, {"data", QJsonObject{{"name", "李四"}, {"mobile", QJsonValue()}}}});
    // Detaching the root first lets open() show a new page, and that page sends a fresh request.
    driver.setRoot(nullptr);
    open();
    ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::name) == QStringLiteral("李四"); }));
    // A null mobile stores an empty phone number.
    EXPECT_EQ(stored(keys::phoneNum), QString());
    // This reply has no login_id, so the email seeded above is removed.
    EXPECT_EQ(stored(keys::email), std::nullopt);
}

TEST_F(ExchangeInformationPage, AnotherCodeOrATransportFailureWarnsAndLeavesTheRowsEmpty) {
    scriptJson(QStringLiteral("getInfoForExchange"), {{"code", 0}, {"txt", "读取失败"}});
    open();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("读取失败"));
    // Tag 0 means confirming must not log out, as the token check below confirms.
    EXPECT_EQ(driver.topAlert()->tag, 0);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_TRUE(Config::token().has_value());
    EXPECT_EQ(value(1), QString());

    sandbox().stop(); // the server is gone
    driver.setRoot(nullptr);
    open();
    // With no reply at all, the page still raises the warning alert and leaves the rows empty.
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(value(1), QString());
}

TEST_F(ExchangeInformationPage, TheHintShowsWholeAboveTheRows) {
    // An empty data object still produces five rows, each with an empty value.
    scriptJson(QStringLiteral("getInfoForExchange"), {{"code", 1}, {"data", QJsonObject{}}});
    open();
    ASSERT_TRUE(driver.waitUntil([&] { return page->rightDataArray().size() == 5; }));
    ui::Label* hint = driver.findLabel(QStringLiteral("兑换奖品时，会自动绑定相关信息"));
    ASSERT_NE(hint, nullptr);
    // The hint label must be on screen and not clipped, above the table.
    EXPECT_TRUE(support::showsWhole(driver, hint));
    // The rows start where they did: 44 points down the table.
    ui::TableView* table = page->tableView();
    const ui::Rect row = table->rectForRowAtIndexPath({0, 0});
    EXPECT_DOUBLE_EQ(row.y(), 44);
    EXPECT_TRUE(support::showsWhole(driver, table->cellForRowAtIndexPath({0, 0})->textLabel()));
}
