/*
 * Drives the account page against the sandbox server. Each test sets the member's record and the
 * stored settings, pushes the page through open(), which waits for both load requests and then
 * flushes, and reads the rows' detail text. Section 0 holds avatar, nickname, phone and e-mail;
 * section 1 holds the QQ, WeChat and sina bindings; section 2 holds the password. PlatformBinding
 * adds the object store, the platform sandbox and scripted logins, so tapping a binding row runs
 * the whole binding and the avatar upload.
 */
#include "AccountFixture.h"
#include "LoginFixture.h"

#include "account/AccountDetailVC.h"
#include "account/AvatarCell.h"
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/PasswordChangeVC.h"
#include "net/UserDefaultsKeys.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "sandbox/ObjectStore.h"
#include "sandbox/SocialPlatforms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using accounttest::AccountFixture;

namespace {

using Outcome = svc::PlatformLoginResponse::Outcome;

// One bound platform as mySNSList returns it. As the cases show, website "2" maps to the QQ row,
// "4" to the WeChat row and "1" to the sina row.
QJsonObject account(const char* website, const char* uid) {
    return {{"website", website}, {"uid", uid}, {"token", "x"}, {"user_name", "小明"}};
}

class AccountPage : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // A scripted social client is installed for every test, and the fixture's TearDown removes
        // it again.
        social = std::make_shared<svc::ScriptedSocialClient>();
        svc::SocialClient::install(social);
    }

    // The page pushed over the host, once both of its load replies have reached it.
    std::shared_ptr<AccountDetailVC> open() {
        // Counts taken before the push make the wait below need requests from this push, not from
        // an earlier open in the same test.
        const int basics = sandbox().requestCount(QStringLiteral("getBasic"));
        const int lists = sandbox().requestCount(QStringLiteral("mySNSList"));
        page = push(std::make_shared<AccountDetailVC>(), QStringLiteral("个人中心"));
        EXPECT_TRUE(driver.waitUntil([&] {
            return sandbox().requestCount(QStringLiteral("getBasic")) > basics &&
                   sandbox().requestCount(QStringLiteral("mySNSList")) > lists;
        }));
        // The sentinel round trip after both requests gives their replies time to reach the page
        // before any row is read.
        flush();
        return page;
    }

    ui::TableViewCell* cell(int section, int row) {
        return page->tableView()->cellForRowAtIndexPath({section, row});
    }
    QString rowValue(int section, int row) {
        // With no page, or with no cell for that row, the value reads as empty.
        auto* c = page ? cell(section, row) : nullptr;
        return c ? c->detailTextLabel()->text() : QString();
    }
    // In order: nickname, phone, e-mail, then the QQ, WeChat and sina binding rows.
    QStringList values() {
        return {rowValue(0, 1), rowValue(0, 2), rowValue(0, 3),
                rowValue(1, 0), rowValue(1, 1), rowValue(1, 2)};
    }
    bool tapRow(int section, int row) { return driver.tapRow(page->tableView(), {section, row}); }

    std::shared_ptr<svc::ScriptedSocialClient> social;
    std::shared_ptr<AccountDetailVC> page;
};

TEST_F(AccountPage, RowsShowTheMemberWithAndWithoutEachBinding) {
    struct Case {
        QString mobile, email;
        QJsonArray sns;
        QStringList shown;
    };
    // A bound platform reads "取消绑定" and an unbound one "绑定"; a missing contact reads empty.
    const Case cases[] = {
        {"", "", {}, {"演示用户", "", "", "绑定", "绑定", "绑定"}},
        {"13800138000",
         "",
         QJsonArray{account("2", "qq-1")},
         {"演示用户", "13800138000", "", "取消绑定", "绑定", "绑定"}},
        {"",
         "a@pollmint.cn",
         QJsonArray{account("4", "wx-1"), account("1", "wb-1")},
         {"演示用户", "", "a@pollmint.cn", "绑定", "取消绑定", "取消绑定"}},
    };
    for (const Case& c : cases) {
        // Old values are stored before each load, so the checks below prove the reply overwrites
        // them, blanks included.
        defaults().setObject(QStringLiteral("kept@pollmint.cn"), keys::email);
        defaults().setObject(QStringLiteral("13000000000"), keys::phoneNum);
        sandbox::DemoAccounts::Member m;
        m.mobile = c.mobile;
        m.email = c.email;
        // validMobile follows the mobile: "Y" with a number, "N" without.
        m.validMobile = c.mobile.isEmpty() ? "N" : "Y";
        m.sns = c.sns;
        accounts->setMember(kToken, m);
        open();
        ASSERT_TRUE(driver.waitUntil([&] { return values() == c.shown; }))
            << values().join('|').toStdString();
        // The stored count of bound platforms is 0, 1 and 2 for the three cases.
        EXPECT_EQ(Config::currentSnsAuthedNummber(), QString::number(c.sns.size()));
        EXPECT_EQ(stored(keys::nickName), u"演示用户");
        EXPECT_EQ(stored(keys::valid_mobile), m.validMobile);
        // The contacts as the reply gives them, blank included.
        EXPECT_EQ(stored(keys::phoneNum), c.mobile);
        EXPECT_EQ(stored(keys::email), c.email);
    }
    const auto basic = sandbox().requestsFor(QStringLiteral("getBasic")).constLast();
    // The order of the parameters is checked as well as their values.
    EXPECT_EQ(logintest::parameterOrder(basic), (QStringList{"action", "duid", "token"}));
    EXPECT_EQ(basic.parameter(QStringLiteral("token")), kToken);
    EXPECT_EQ(cell(0, 0)->textLabel()->text(), u"头像");
    EXPECT_EQ(cell(2, 0)->textLabel()->text(), u"修改密码");
    // The avatar row is 80 points high, and the other rows 50.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({0, 0}).height(), 80);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({0, 1}).height(), 50);
}

TEST_F(AccountPage, AvatarRowAsksTheImageHostWithTheEncodedName) {
    // The space and the '#' must be percent-encoded, so the URL ends in "a%20b%23c.jpg@!w120".
    defaults().setObject(QStringLiteral("a b#c.jpg"), keys::hostAvatar);
    open();
    auto* avatar = dynamic_cast<AvatarCell*>(cell(0, 0));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(kit::imageURL(avatar->avatarImageView()).toString(QUrl::FullyEncoded),
              sandbox().rootUrl() + QStringLiteral("image/avatar/a%20b%23c.jpg@!w120"));
    // On a 320-point-wide screen the avatar is 70 points square, with its left edge 105 points
    // from the right.
    EXPECT_EQ(avatar->avatarImageView()->frame(), (ui::Rect{320 - 105, 5, 70, 70}));
    // No picture there: the placeholder stays.
    EXPECT_FALSE(avatar->avatarImageView()->image().isNull());
}

TEST_F(AccountPage, PhoneAndEmailRowsOpenTheirBindingScreensAndShowTheNewValue) {
    sandbox::DemoAccounts::Member m;
    m.mobile = QStringLiteral("13800138000");
    accounts->setMember(kToken, m);
    open();
    // Waits for the reply to fill the phone row, so the screen below opens in its bound form.
    ASSERT_TRUE(driver.waitUntil([&] { return rowValue(0, 2) == u"13800138000"; }));

    ASSERT_TRUE(tapRow(0, 2));
    auto phone = std::dynamic_pointer_cast<LockPhoneNumViewController>(nav->topViewController());
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->title(), u"手机号码");
    // With a number bound, the screen is titled "手机号码" and holds that number; the unbound title
    // shows in the next test.
    EXPECT_TRUE(phone->hasBindPhoneNum());
    EXPECT_EQ(phone->bindedPhoneNum(), u"13800138000");
    nav->popViewControllerAnimated(false);
    driver.settle();

    ASSERT_TRUE(tapRow(0, 3));
    auto email = std::dynamic_pointer_cast<LockEmailViewController>(nav->topViewController());
    ASSERT_TRUE(email);
    EXPECT_EQ(email->title(), u"绑定邮箱");
    EXPECT_FALSE(email->hasBindEmail());

    // Binding an address there shows it on the page and on its next load.
    driver.type(email->emailTextField(), QStringLiteral("new@pollmint.cn"));
    // Sending the code raises an alert that is confirmed before the code, taken from the sandbox
    // member, is typed.
    driver.tap(email->sendCodeBtn());
    ASSERT_TRUE(driver.waitForAlert());
    driver.answerAlert(QStringLiteral("确认"));
    driver.type(email->duanXinTextField(), member().codeEmail);
    driver.tap(email->finishButton());
    // On success the e-mail screen returns to the page by itself.
    ASSERT_TRUE(driver.waitUntil([&] { return nav->topViewController() == page; }, 5000));
    EXPECT_EQ(rowValue(0, 3), u"new@pollmint.cn");
    // Reopening reloads from the sandbox, proving the server kept the address and not only the
    // page.
    open();
    ASSERT_TRUE(driver.waitUntil([&] { return rowValue(0, 3) == u"new@pollmint.cn"; }));
}

TEST_F(AccountPage, RowsBeforeTheReplyOpenTheBindingScreensUnbound) {
    // The reply is held back 3 s, so the page still shows its empty rows when selected.
    sandbox().script(QStringLiteral("getBasic"), [] {
        sandbox::Reply reply = sandbox::Reply::json({{"code", 1}, {"data", QJsonObject{}}});
        reply.delayMs = 3000;
        return reply;
    }());
    page = push(std::make_shared<AccountDetailVC>(), QStringLiteral("个人中心"));
    EXPECT_EQ(rowValue(0, 2), QString());
    // Calls the selection handler directly while the load is still pending.
    page->tableViewDidSelectRowAtIndexPath(page->tableView(), {0, 2});
    auto phone = std::dynamic_pointer_cast<LockPhoneNumViewController>(nav->topViewController());
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->title(), u"绑定手机号");
    EXPECT_FALSE(phone->hasBindPhoneNum());
    nav->popViewControllerAnimated(false);
    page->tableViewDidSelectRowAtIndexPath(page->tableView(), {2, 0});
    auto password = std::dynamic_pointer_cast<PasswordChangeVC>(nav->topViewController());
    ASSERT_TRUE(password);
    EXPECT_EQ(password->title(), u"修改密码");
}

TEST_F(AccountPage, LoadRefusalsShowTheirAlerts) {
    scriptJson(QStringLiteral("getBasic"), {{"code", 0}, {"txt", "系统繁忙"}});
    scriptJson(QStringLiteral("mySNSList"), {{"code", -1}, {"txt", "登录已失效"}});
    page = push(std::make_shared<AccountDetailVC>(), QStringLiteral("个人中心"));
    QStringList messages;
    // The two refusals may arrive in either order, so the messages are collected and sorted before
    // comparing.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        messages << alert->message + QString::number(alert->tag);
        driver.answerAlert(QStringLiteral("确认"));
        driver.settle();
    }
    messages.sort();
    // Each message carries its alert's tag: 99 for the code -1 refusal, 0 for the code 0 one.
    EXPECT_EQ(messages, (QStringList{"登录已失效99", "系统繁忙0"}));
}

TEST_F(AccountPage, ALoadThatLacksTheRecordChangesNothingStored) {
    const std::vector<std::pair<QString, QString>> before = {{keys::nickName, "小红"},
                                                             {keys::valid_email, "Y"},
                                                             {keys::valid_mobile, "Y"},
                                                             {keys::phoneNum, "13800000001"},
                                                             {keys::email, "a@example.com"}};
    struct Case {
        const char* what;
        QJsonObject reply;
        QString message; // empty: no alert
    };
    // Code 1 without data, and code 0 without a text, alert "获取账号信息失败"; code 1 with an empty
    // record shows nothing. In every case the five stored values stay as they were.
    const Case cases[] = {
        {"code 1 without data", {{"code", 1}, {"txt", "成功"}}, "获取账号信息失败"},
        {"code 1 with a record of nothing", {{"code", 1}, {"data", QJsonObject{}}}, {}},
        {"code 0 without a text", {{"code", 0}}, "获取账号信息失败"},
    };
    // The platform list succeeds empty, so only the getBasic answer varies.
    scriptJson(QStringLiteral("mySNSList"), {{"code", 1}, {"data", QJsonArray{}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [key, value] : before)
            defaults().setObject(value, key);
        scriptJson(QStringLiteral("getBasic"), c.reply);
        open();
        if (!c.message.isEmpty()) {
            const auto alert = takeAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title, QStringLiteral("警告"));
            EXPECT_EQ(alert->message, c.message);
        }
        for (const auto& [key, value] : before)
            EXPECT_EQ(defaults().stringForKey(key), value) << key.toStdString();
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

class PlatformBinding : public AccountPage {
protected:
    void SetUp() override {
        AccountPage::SetUp();
        // The avatar upload and delete, and the platform logins, land on the sandbox.
        objects = sandbox::ObjectStore::installOn(sandbox());
        sandbox::SocialPlatforms::installOn(sandbox());
        // The avatar update is accepted in every test of this group.
        scriptJson(QStringLiteral("updateAvatar"), {{"code", 1}, {"txt", "头像修改成功"}});
    }

    void scriptPlatform(const QString& name) {
        svc::PlatformLoginResponse response;
        response.outcome = Outcome::Success;
        // The demo account's uid is "demo-<name>-user", which the snsCallback checks below expect.
        response.account = svc::ScriptedSocialClient::demoAccount(name);
        social->scriptLogin(name, response);
    }

    std::shared_ptr<sandbox::ObjectStore> objects;
};

TEST_F(PlatformBinding, BindingAdoptsThePlatformPictureAsAvatar) {
    struct Case {
        int row;
        QString name;
        QString code;
    };
    // Row, scripted platform and sns code sent: WeChat is row 1 with "4", QQ row 0 with "2", sina
    // row 2 with "1".
    const Case cases[] = {{1, "wxsession", "4"}, {0, "qq", "2"}, {2, "sina", "1"}};
    for (const Case& c : cases) {
        // With no avatar stored, the adopted picture is the only avatar the page can end up with.
        defaults().removeObjectForKey(keys::hostAvatar);
        sandbox().clearRequests();
        scriptPlatform(c.name);
        open();
        ASSERT_EQ(rowValue(1, c.row), u"绑定");
        ASSERT_TRUE(tapRow(1, c.row));

        const auto sns = waitForRequest(QStringLiteral("snsCallback"));
        ASSERT_TRUE(sns) << c.name.toStdString();
        EXPECT_EQ(logintest::parameterOrder(*sns),
                  (QStringList{"action", "duid", "token", "sns", "uid", "accessToken", "nickname",
                               "gender"}));
        EXPECT_EQ(sns->parameter("token"), kToken);
        EXPECT_EQ(sns->parameter("sns"), c.code);
        EXPECT_EQ(sns->parameter("uid"), QStringLiteral("demo-%1-user").arg(c.name));
        EXPECT_EQ(sns->parameter("gender"), u"0");
        ASSERT_TRUE(driver.waitUntil([&] { return rowValue(1, c.row) == u"取消绑定"; }));

        // A longer wait, because the picture is fetched and stored before updateAvatar goes out.
        const auto update = waitForRequest(QStringLiteral("updateAvatar"), 15000);
        ASSERT_TRUE(update);
        const QString name = update->parameter(QStringLiteral("avatar"));
        EXPECT_TRUE(AccountDetailVC::isOwnAvatarName(name)) << name.toStdString();
        // Named only once the store holds it.
        EXPECT_TRUE(objects->object(QStringLiteral("korvane"), QStringLiteral("avatar/") + name));
        ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::hostAvatar) == name; }));
        auto* avatar = dynamic_cast<AvatarCell*>(cell(0, 0));
        // The avatar cell's URL picks up the new name.
        EXPECT_TRUE(kit::imageURL(avatar->avatarImageView()).toString().contains(name));
        EXPECT_EQ(Config::currentSnsAuthedNummber(), QString::number(member().sns.size()));
    }
}

TEST_F(PlatformBinding, TheSupersededAvatarIsDeletedOnlyWhenItIsOneOfOurs) {
    // The first name has the page's own avatar form, 32 hex digits plus ".jpg"; the second is a
    // relative path and must see no delete.
    for (const QString& previous :
         {QStringLiteral("0123456789abcdef0123456789abcdef.jpg"), QStringLiteral("../x.jpg")}) {
        sandbox::DemoAccounts::Member m;
        accounts->setMember(kToken, m);
        defaults().setObject(previous, keys::hostAvatar);
        sandbox().clearRequests();
        scriptPlatform(QStringLiteral("wxsession"));
        open();
        ASSERT_TRUE(tapRow(1, 1));
        ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::hostAvatar) != previous; }, 15000));
        // Only the first name is 36 characters long, so this picks the case that expects a DELETE.
        const bool ours = previous.size() == 36;
        if (ours) {
            // The delete is waited for separately, since it may come after the avatar change.
            ASSERT_TRUE(driver.waitUntil([&] {
                for (const auto& r : sandbox().requests())
                    if (r.method == "DELETE")
                        return true;
                return false;
            }));
        }
        auto& storage = svc::ObjectStorageClient::sharedClient();
        // All storage work finishes before the deletes are listed, so a late delete in the second
        // case would still be caught.
        ASSERT_TRUE(driver.waitUntil([&] { return storage.waitForDone(0); }, 15000));
        QStringList deleted;
        for (const auto& r : sandbox().requests())
            if (r.method == "DELETE")
                deleted << r.path;
        // Either exactly one delete, at the old name's path in the store, or none.
        EXPECT_EQ(deleted, ours ? QStringList{QStringLiteral("/static/korvane/avatar/") + previous}
                                : QStringList{})
            << previous.toStdString();
    }
}

TEST_F(PlatformBinding, RefusedOrCancelledBindingAdoptsNothing) {
    sandbox::DemoAccounts::Member m;
    m.sns = QJsonArray{account("4", "someone-else")};
    accounts->setMember(kToken, m);
    open();
    // A platform bound already: the server answers 2 for another account of it.
    scriptPlatform(QStringLiteral("wxsession"));
    // Called directly because the WeChat row reads "取消绑定", and tapping it would unbind instead.
    page->bindToWeChat();
    ASSERT_TRUE(driver.waitForAlert());
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, u"警告");
    EXPECT_EQ(alert->message, u"该平台已绑定其他账号");
    driver.answerAlert(QStringLiteral("确认"));

    svc::PlatformLoginResponse cancelled;
    cancelled.outcome = Outcome::Cancelled;
    // The cancelled sina login must send no snsCallback; the one counted below is the refused
    // WeChat binding.
    social->scriptLogin(QStringLiteral("sina"), cancelled);
    ASSERT_TRUE(tapRow(1, 2));
    flush();
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("snsCallback")), 1);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
    // Neither the refused nor the cancelled binding leaves an avatar stored.
    EXPECT_FALSE(stored(keys::hostAvatar));

    // The cancel left the platform rows free: the next binding goes out, to its end.
    scriptPlatform(QStringLiteral("sina"));
    ASSERT_TRUE(tapRow(1, 2));
    EXPECT_TRUE(driver.waitUntil(
        [&] { return sandbox().requestCount(QStringLiteral("snsCallback")) == 2; }));
    EXPECT_TRUE(driver.waitUntil([&] { return stored(keys::hostAvatar).has_value(); }, 15000));
}

TEST_F(PlatformBinding, UnbindingLogsOutOnlyWhenTheLogInAccountIsGone) {
    struct Case {
        std::optional<QString> record;
        std::optional<QString> logInPlatform;
        QJsonArray bound;
        int unbindRow;
        bool logsOut;
        QString countAfter;
    };
    // Per case: the stored log-in record, the platform logged in through, the bound platforms, the
    // row unbound, whether it logs out, and the count stored afterwards.
    const Case cases[] = {
        // A password log-in stays, even without any platform left.
        {QStringLiteral("loginPhoneNum"), std::nullopt, {account("2", "qq-1")}, 0, false, "0"},
        // Logged in through WeChat with QQ and WeChat bound.
        {QStringLiteral("loginBySNS"),
         QStringLiteral("4"),
         {account("2", "qq-1"), account("4", "wx-1")},
         0,
         false,
         "1"},
        {QStringLiteral("loginBySNS"),
         QStringLiteral("4"),
         {account("2", "qq-1"), account("4", "wx-1")},
         1,
         true,
         "1"},
        // No log-in record and the last platform.
        {std::nullopt, QStringLiteral("4"), {account("1", "wb-1")}, 2, true, "0"},
    };
    for (const Case& c : cases) {
        Config::setToken(kToken);
        // Both settings are cleared in every case, so an absent value really starts empty.
        defaults().removeObjectForKey(keys::LoginRecord);
        defaults().removeObjectForKey(keys::SNSNummber);
        if (c.record)
            Config::setLoginRecord(*c.record);
        if (c.logInPlatform)
            Config::setLoginBySNSNummber(*c.logInPlatform);
        // A stored host id lets the log-out cases show it being removed.
        defaults().setObject(QStringLiteral("10001"), keys::HostId);
        sandbox::DemoAccounts::Member m;
        m.sns = c.bound;
        accounts->setMember(kToken, m);
        open();
        // The row must read "取消绑定" for the tap to unbind.
        ASSERT_EQ(rowValue(1, c.unbindRow), u"取消绑定");
        // The baseline makes the wait below need a list reloaded after the unbind.
        const int lists = sandbox().requestCount(QStringLiteral("mySNSList"));
        ASSERT_TRUE(tapRow(1, c.unbindRow));

        const auto unbind = waitForRequest(QStringLiteral("snsUnbind"));
        ASSERT_TRUE(unbind);
        EXPECT_EQ(logintest::parameterOrder(*unbind),
                  (QStringList{"action", "duid", "token", "sns", "uid"}));
        if (c.logsOut) {
            // A log-out shows as a screen presented over the host, with the token and the host id
            // cleared.
            ASSERT_TRUE(
                driver.waitUntil([&] { return host->presentedViewController() != nullptr; }));
            EXPECT_FALSE(Config::token());
            EXPECT_FALSE(stored(keys::HostId));
        } else {
            ASSERT_TRUE(driver.waitUntil([&] {
                return sandbox().requestCount(QStringLiteral("mySNSList")) > lists &&
                       rowValue(1, c.unbindRow) == u"绑定";
            }));
            EXPECT_EQ(Config::token(), kToken);
            EXPECT_EQ(host->presentedViewController(), nullptr);
        }
        // A log-out forgets the member's count with the rest of the member.
        EXPECT_EQ(Config::currentSnsAuthedNummber(),
                  c.logsOut ? std::nullopt : std::optional<QString>(c.countAfter));
        // In every case the sandbox member loses exactly the one unbound platform, log-out or not.
        EXPECT_EQ(member().sns.size(), c.bound.size() - 1);
    }
}

TEST_F(AccountPage, Screenshots) {
    sandbox::DemoAccounts::Member m;
    m.mobile = QStringLiteral("13800138000");
    m.email = QStringLiteral("demo@pollmint.cn");
    m.sns = QJsonArray{account("2", "qq-1")};
    accounts->setMember(kToken, m);
    open();
    ASSERT_TRUE(driver.waitUntil([&] { return rowValue(1, 0) == u"取消绑定"; }));
    // Each step starts from the screen of the previous shot: the page, the phone binding, then
    // back to the e-mail binding, then back to the password change.
    std::vector<std::pair<QString, std::function<void()>>> shots = {
        {QStringLiteral("account-page.png"), [] {}},
        {QStringLiteral("account-phone-binding.png"), [&] { tapRow(0, 2); }},
        {QStringLiteral("account-email-binding.png"),
         [&] {
             nav->popViewControllerAnimated(false);
             driver.settle();
             tapRow(0, 3);
         }},
        {QStringLiteral("account-password-change.png"),
         [&] {
             nav->popViewControllerAnimated(false);
             driver.settle();
             tapRow(2, 0);
         }},
    };
    for (const auto& [name, step] : shots) {
        step();
        driver.settle();
        const QImage shot = driver.keepScreenshot(name);
        ASSERT_FALSE(shot.isNull());
        // Each shot keeps the 320 by 568 proportion of width to height.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
    }
}

} // namespace
