// One device, two members: member A signs in and fills the screens that keep personal data, A's
// log-in ends by each way a log-in can end, member B signs in. Nothing of A's is left in the
// settings file, the keychain, the picture cache or on the screens B opens.
#include "account/AccountDetailVC.h"
#include "account/CodeBindingViewController.h"
#include "account/FirstPageViewController.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "common/records/PictureAddress.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "personal/PersonViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "sandbox/Rewards.h"
#include "support/AnsweredActions.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks that when one member's log-in ends on a device, none of that member's data is left for
// the next member. Sandbox replies depend on the request's token: tok-A gets member A's full data
// and bound QQ account, and any other token gets B's thinner data. A QQ sign-in yields A and a
// password log-in yields B. Each round starts on a clean device and ends A's log-in by one EndWay.
// It then checks the stored keys, the defaults file, the keychain file, the avatar cache and, once
// checkScreens is on, every visible text against kMarksOfA.
constexpr int kTimeoutMs = 10000;

// Compared with each request's token parameter to choose A's replies.
const QString kTokenA = QStringLiteral("tok-A");
// Returned by every password log-in, so B is the member a password log-in makes.
const QString kTokenB = QStringLiteral("tok-B");
// B's phone number, typed into the log-in screen and returned as B's mobile.
const QString kAccountB = QStringLiteral("13900000002");
// Its picture address maps to the disk cache file that must be gone once A's log-in ends.
const QString kAvatarA = QStringLiteral("a-avatar.jpg");

// What only member A's data holds: none of it may be found once A's log-in has ended.
const QStringList kMarksOfA = {"甲会员",     "uA-7731",         "7001",   "甲某",
                               "甲的地址",   "jia@alipay.test", "700001", "110101199001011234",
                               "jia@a.test", "13800000001",     kAvatarA, "qq-A-user"};

// Wraps data in the success envelope that every scripted reply here uses: code 1 and an empty txt.
QJsonObject ok(const QJsonValue& data) {
    return {{"code", 1}, {"txt", ""}, {"data", data}};
}

// The member's summary ("myHome"), record ("getBasic") and exchange information.
QJsonObject summaryOf(bool a) {
    // A's summary carries a survey count and an avatar name. B's has an empty avatar and no
    // survey_num.
    return a ? QJsonObject{{"member_id", "7001"}, {"nickname", "甲会员"},  {"avatar", kAvatarA},
                           {"grade", "5"},        {"survey_point", "900"}, {"survey_num", "2"},
                           {"uid", "uA-7731"}}
             : QJsonObject{{"member_id", "8002"}, {"nickname", "乙会员"}, {"avatar", ""},
                           {"grade", "1"},        {"survey_point", "10"}, {"uid", "uB-8842"}};
}
// Starts from the summary and adds record fields: A gets a full profile with contacts, while B
// gets only the validation flags and the phone.
QJsonObject basicOf(bool a) {
    QJsonObject basic = summaryOf(a);
    if (a) {
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, const char*>>{{"login_id", "jia@a.test"},
                                                              {"mobile", "13800000001"},
                                                              {"valid_email", "Y"},
                                                              {"valid_mobile", "Y"},
                                                              {"gender", "F"},
                                                              {"birthday", "1990-05-17"},
                                                              {"province", "3"},
                                                              {"city", "4"},
                                                              {"marriage", "1"},
                                                              {"education", "4"},
                                                              {"job", "3"},
                                                              {"salary", "3"}})
            basic.insert(QLatin1String(key), QLatin1String(value));
    } else {
        basic.insert("valid_email", "N");
        basic.insert("valid_mobile", "Y");
        basic.insert("mobile", kAccountB);
    }
    return basic;
}
// B's exchange information has only the phone and its flags, so A's name, address and IDs have
// nothing to overwrite them. Only the end of A's log-in can clear them.
QJsonObject exchangeInfoOf(bool a) {
    if (!a)
        return {{"valid_email", "N"}, {"valid_mobile", "Y"}, {"mobile", kAccountB}};
    return {{"login_id", "jia@a.test"},
            {"mobile", "13800000001"},
            {"valid_email", "Y"},
            {"valid_mobile", "Y"},
            {"name", "甲某"},
            {"birthday", "1990-05-17"},
            {"alipay", "jia@alipay.test"},
            {"qq", "700001"},
            {"address", "甲的地址"},
            {"id", "110101199001011234"},
            {"gender", "F"}};
}

class MemberHandOver : public SandboxFixture {
protected:
    // Set in the constructor so it is in place when SetUp installs the prize catalogue.
    MemberHandOver() { demoDataDir = QStringLiteral(POLLMINT_SANDBOX_DIR "/data"); }

    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        AppScreens::registerAll();
        // A scripted social client is installed, and its QQ log-in succeeds with A's QQ identity.
        social = std::make_shared<svc::ScriptedSocialClient>();
        svc::SocialClient::install(social);
        svc::PlatformLoginResponse qq;
        qq.outcome = svc::PlatformLoginResponse::Outcome::Success;
        qq.account = {QStringLiteral("qq-A-user"), QStringLiteral("qq-A-token"),
                      QStringLiteral("甲会员"), QString()};
        social->scriptLogin(QStringLiteral("qq"), qq);
        // The prize catalogue; the members' own replies below replace its "myHome".
        sandbox::Rewards::installOn(sandbox(), demoDataDir);
        // Each member's own replies, told apart by the token.
        const auto byToken = [](std::function<QJsonObject(bool)> of) {
            // Turns a per-member builder into a handler: A's data for token tok-A, and B's for any
            // other token or none.
            return [of](const sandbox::RecordedRequest& r) {
                return sandbox::Reply::json(ok(of(r.parameter("token") == kTokenA)));
            };
        };
        sandbox().handle("myHome", byToken(summaryOf));
        sandbox().handle("getBasic", byToken(basicOf));
        sandbox().handle("getInfoForExchange", byToken(exchangeInfoOf));
        // Only A's token gets one bound entry, carrying A's QQ uid. Every other request gets an
        // empty list.
        sandbox().handle("mySNSList", [](const sandbox::RecordedRequest& r) {
            QJsonArray bound;
            if (r.parameter("token") == kTokenA)
                bound.append(QJsonObject{{"website", "2"}, {"uid", "qq-A-user"}});
            return sandbox::Reply::json(ok(bound));
        });
        // Answers every platform callback with A's log-in, whatever the request holds.
        sandbox().handle("snsCallback", [](const sandbox::RecordedRequest&) {
            return sandbox::Reply::json(ok(QJsonObject{{"token", kTokenA},
                                                       {"member_id", "7001"},
                                                       {"nickname", "甲会员"},
                                                       {"avatar", kAvatarA},
                                                       {"valid_email", "Y"},
                                                       {"valid_mobile", "Y"}}));
        });
        // Answers every password log-in with B's token and identity.
        sandbox().handle("login", [](const sandbox::RecordedRequest&) {
            return sandbox::Reply::json(ok(QJsonObject{{"token", kTokenB},
                                                       {"member_id", "8002"},
                                                       {"nickname", "乙会员"},
                                                       {"valid_email", "N"},
                                                       {"valid_mobile", "Y"}}));
        });
        serveAvatarPictures();
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        driver.settle();
        SandboxFixture::TearDown();
    }

    bool uncovered() const { return HUDView::currentOverlay() == nullptr; }
    // Null when the root is a start page, or when no root is set.
    PMTabBarController* shell() const {
        return dynamic_cast<PMTabBarController*>(driver.window()->rootViewController().get());
    }
    bool chooseTab(int index) {
        return driver.waitUntil(
            [&] {
                return uncovered() && shell() && !shell()->presentedViewController() &&
                       driver.tap(shell()->customTabBar()->buttons().at(index));
            },
            kTimeoutMs);
    }
    // Waits for the screen titled `title` in front, with nothing loading over it.
    bool shows(const QString& title) {
        return driver.waitUntil(
            [&] {
                return uncovered() && driver.topController() &&
                       driver.topController()->title() == title;
            },
            kTimeoutMs);
    }
    // The first table must already have the row in its section, so no tap is tried on a table that
    // is still loading.
    bool tapRow(const ui::IndexPath& path) {
        return driver.waitUntil(
            [&] {
                const auto tables = driver.findAll<ui::TableView>();
                return uncovered() && !tables.empty() &&
                       tables.front()->numberOfRowsInSection(path.section) > path.row &&
                       driver.tapRow(tables.front(), path);
            },
            kTimeoutMs);
    }
    // Retries until an alert is up and answered with `button`.
    bool answer(const QString& button) {
        return driver.waitUntil([&] { return driver.answerAlert(button); }, kTimeoutMs);
    }
    // Opens a row of the "me" page, waits for its screen and what it loads (`loaded`), and
    // comes back.
    void visitFromMePage(const ui::IndexPath& row, const QString& title, const QString& loadedKey) {
        SCOPED_TRACE(title.toStdString());
        ASSERT_TRUE(chooseTab(3));
        ASSERT_TRUE(shows(QStringLiteral("我的")));
        // B's replies carry less: the key is removed first and comes back with the reply.
        ns::UserDefaults::standardUserDefaults().removeObjectForKey(loadedKey);
        ASSERT_TRUE(tapRow(row));
        ASSERT_TRUE(shows(title));
        // The key reappearing marks the screen's reply as stored. The optional counts as true when
        // a value is present.
        ASSERT_TRUE(driver.waitUntil(
            [&] {
                return uncovered() &&
                       ns::UserDefaults::standardUserDefaults().stringForKey(loadedKey);
            },
            kTimeoutMs))
            << loadedKey.toStdString();
        // The check runs while the visited screen is still in front.
        lookForMarksOfA();
        driver.visibleNavigationController()->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(shows(QStringLiteral("我的")));
    }
    // Every text on the screen now; after A's log-in ended none names A.
    void lookForMarksOfA() {
        // checkScreens stays false until B has signed in, so A's own screens are not held against
        // A.
        if (!checkScreens)
            return;
        driver.settle();
        QStringList texts;
        for (ui::Label* label : driver.findAll<ui::Label>())
            texts << label->text();
        for (ui::TextField* field : driver.findAll<ui::TextField>())
            texts << field->text();
        for (ui::TextView* view : driver.findAll<ui::TextView>())
            texts << view->text();
        // All texts are joined with '|' so each mark is searched once across every label, field
        // and text view.
        for (const QString& mark : kMarksOfA)
            EXPECT_FALSE(texts.join(u'|').contains(mark))
                << mark.toStdString() << " shown on "
                << driver.topController()->title().toStdString();
    }

    // Opens a row of the "me" page whose screen's `action` finds the log-in no longer valid,
    // up to the alert that follows.
    void openWithTheLogInExpired(const QString& action, const ui::IndexPath& row) {
        // Scripted before the row is opened, so the screen's first `action` request meets the code
        // -1 reply.
        sandbox().script(action, sandbox::Reply::json({{"code", -1}}));
        ASSERT_TRUE(chooseTab(3));
        ASSERT_TRUE(tapRow(row));
        ASSERT_TRUE(driver.waitForAlert());
    }

    void signInA() {
        ASSERT_TRUE(chooseTab(3)); // the gate presents the log-in screen
        ASSERT_TRUE(shows(QStringLiteral("登录")));
        // Retried until the QQ button is on screen and the tap lands.
        ASSERT_TRUE(driver.waitUntil(
            [&] { return driver.tap(driver.findByObjectName(QStringLiteral("qqButton"))); }));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return uncovered() && shell() && !shell()->presentedViewController(); },
            kTimeoutMs));
        // uid uA-7731 comes only from A's summary or record, so its arrival shows A's data has
        // been stored.
        ASSERT_TRUE(driver.waitUntil(
            [] {
                return ns::UserDefaults::standardUserDefaults().stringForKey(keys::uid) ==
                       QStringLiteral("uA-7731");
            },
            kTimeoutMs));
    }

    // A device where nobody is logged in, the tab shell shown, and A signs in.
    void signInAOnACleanDevice() {
        // Every known key, RegisterManager's memory and all scripted replies are cleared, so every
        // EndWay starts alike.
        for (const keys::StoredKey& stored : keys::all())
            ns::UserDefaults::standardUserDefaults().removeObjectForKey(stored.key);
        RegisterManager::shareManager().forget();
        sandbox().clearScripts();
        checkScreens = false;
        // A bare tab shell as root, as at a start with nobody logged in.
        driver.setRoot(std::make_shared<PMTabBarController>());
        ASSERT_NO_FATAL_FAILURE(signInA());
    }

    // A's screens that keep personal data: the summary, the profile form, the exchange
    // information, the settings, the account page and the prize tab.
    void fillAsA() {
        // Each visit waits on a key that the screen's reply stores: sex from the profile, name
        // from the exchange information, email from the settings, and the bound count from the
        // account page.
        visitFromMePage({1, 0}, QStringLiteral("个人资料"), keys::sex);
        visitFromMePage({1, 1}, QStringLiteral("兑换信息"), keys::name);
        visitFromMePage({1, 3}, QStringLiteral("系统设置"), keys::email);
        visitFromMePage({0, 0}, QStringLiteral("个人中心"), keys::CurrentSNSAuthedNummber);
        // Tab 1's load is taken as done once Host_idCard is stored.
        ASSERT_TRUE(chooseTab(1));
        ASSERT_TRUE(driver.waitUntil(
            [] {
                return ns::UserDefaults::standardUserDefaults()
                    .stringForKey(keys::Host_idCard)
                    .has_value();
            },
            kTimeoutMs));
        ASSERT_TRUE(chooseTab(3));
        // The avatar's picture is in the cache.
        ASSERT_TRUE(driver.waitUntil([] { return QFile::exists(avatarCacheFile()); }, kTimeoutMs));
        auto& store = ns::UserDefaults::standardUserDefaults();
        // Every key must hold a value, so the later checks test removal and not keys that were
        // never written.
        for (const QString& key :
             {keys::token, keys::uid, keys::nickName, keys::hostAvatar, keys::email, keys::phoneNum,
              keys::name, keys::address, keys::alipay, keys::QQ, keys::Host_idCard, keys::sex,
              keys::cityCode, keys::sns, keys::CurrentSNSAuthedNummber})
            ASSERT_TRUE(store.stringForKey(key).has_value()) << "not filled: " << key.toStdString();
        ASSERT_TRUE(RegisterManager::shareManager().sex.has_value());
    }

    // Its existence tells whether A's avatar picture is still cached on disk.
    static QString avatarCacheFile() {
        return kit::ImageCache::diskCacheFile(PictureAddress::avatar(kAvatarA));
    }

    // Nothing of A stored: no member key, no cached avatar, no in-memory answers, and neither
    // the settings file nor the keychain names A.
    void expectNothingOfA() {
        auto& store = ns::UserDefaults::standardUserDefaults();
        // Each member key's value, read as empty when missing, must contain no mark of A.
        for (const QString& key : keys::memberKeys()) {
            const auto value = store.stringForKey(key).value_or(QString());
            for (const QString& mark : kMarksOfA)
                EXPECT_FALSE(value.contains(mark))
                    << key.toStdString() << " keeps " << mark.toStdString();
        }
        EXPECT_FALSE(QFile::exists(avatarCacheFile()));
        EXPECT_FALSE(RegisterManager::shareManager().sex.has_value());
        // Synchronizing and waiting for the writes makes the file on disk match the store before
        // it is read.
        store.synchronize();
        ASSERT_TRUE(store.waitForWrites());
        // A path that cannot be opened, such as an unset keychain variable, is skipped rather than
        // failed.
        for (const QString& path : {store.filePath(), qEnvironmentVariable("POLLMINT_KEYCHAIN")}) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString saved = QString::fromUtf8(file.readAll());
            for (const QString& mark : kMarksOfA)
                EXPECT_FALSE(saved.contains(mark))
                    << path.toStdString() << " names " << mark.toStdString();
        }
    }

    // B signs in with a password from wherever A's log-in ended, and opens A's screens.
    void signInBAndLook() {
        // Some ends leave a navigation stack with the start page as root, others leave a tab shell
        // that may already be presenting log-in, and each needs its own way to the log-in screen.
        const bool startPage = std::dynamic_pointer_cast<ui::NavigationController>(
                                   driver.window()->rootViewController()) != nullptr;
        if (startPage) {
            ASSERT_TRUE(driver.waitUntil(
                [&] { return driver.tap(driver.findButton(QStringLiteral("登录"))); }));
            ASSERT_TRUE(shows(QStringLiteral("直接登录")));
        } else if (!shell()->presentedViewController()) {
            ASSERT_TRUE(chooseTab(3));
        }
        ASSERT_TRUE(driver.waitUntil([&] {
            return uncovered() && dynamic_cast<LoginViewController*>(driver.topController().get());
        }));
        lookForMarksOfA();
        auto* login = dynamic_cast<LoginViewController*>(driver.topController().get());
        // Cleared first so B's number is not appended to whatever the field holds.
        driver.clear(login->PhoneTextField());
        ASSERT_TRUE(driver.type(login->PhoneTextField(), kAccountB));
        ASSERT_TRUE(driver.type(login->PassWordTextField(), QStringLiteral("secret12")));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
        // uid uB-8842 comes only from B's summary or record.
        ASSERT_TRUE(driver.waitUntil(
            [] {
                return ns::UserDefaults::standardUserDefaults().stringForKey(keys::uid) ==
                       QStringLiteral("uB-8842");
            },
            kTimeoutMs));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return uncovered() && shell() && !shell()->presentedViewController(); },
            kTimeoutMs));
        EXPECT_EQ(Config::token(), kTokenB);

        // From here on, every screen is checked for A's marks.
        checkScreens = true;
        ASSERT_TRUE(chooseTab(3));
        ASSERT_TRUE(shows(QStringLiteral("我的")));
        EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("乙会员")); }));
        lookForMarksOfA();
        // Each of B's replies stores what B has: the contacts, the count of bound platforms.
        visitFromMePage({1, 0}, QStringLiteral("个人资料"), keys::grade);
        visitFromMePage({1, 1}, QStringLiteral("兑换信息"), keys::phoneNum);
        visitFromMePage({0, 0}, QStringLiteral("个人中心"), keys::CurrentSNSAuthedNummber);
        ASSERT_TRUE(chooseTab(0));
        lookForMarksOfA();
        expectNothingOfA();
    }

    // Each way a log-in ends, from a screen of member A's.
    struct EndWay {
        const char* name;
        std::function<void()> lead; // up to the step that ends the log-in
        std::function<void()> end;  // that step
    };
    // Returns seven ways. Their lambdas' ASSERTs return only from the lambda, so callers wrap lead
    // and end in ASSERT_NO_FATAL_FAILURE.
    std::vector<EndWay> endWays() {
        const auto confirm = [this] { ASSERT_TRUE(answer(QStringLiteral("确认"))); };
        return {
            {"log-out on the me page",
             [this] {
                 ASSERT_TRUE(chooseTab(3));
                 // Row {2, 0} opens the log-out confirmation, which `confirm` then answers.
                 ASSERT_TRUE(tapRow({2, 0}));
             },
             confirm},
            {"unbinding the platform account of the log-in",
             [this] {
                 ASSERT_TRUE(chooseTab(3));
                 ASSERT_TRUE(tapRow({0, 0}));
                 ASSERT_TRUE(shows(QStringLiteral("个人中心")));
                 ASSERT_TRUE(driver.waitUntil(
                     [&] { return driver.hasText(QStringLiteral("取消绑定")); }, kTimeoutMs));
                 // Scripted only after the account page has loaded, so none of its loading
                 // requests meets this reply.
                 sandbox().script("snsUnbind", sandbox::Reply::json({{"code", 1}, {"txt", ""}}));
             },
             [this] {
                 // Unbinding the platform that A logged in with ends the log-in.
                 ASSERT_TRUE(tapRow({1, 0}));
             }},
            {"a log-in no longer valid, alert 99",
             [this] {
                 openWithTheLogInExpired(QStringLiteral("myInvitation"), {1, 2});
             },
             confirm},
            {"alert 199 of the exchange information, to the log-in screen",
             [this] {
                 openWithTheLogInExpired(QStringLiteral("getInfoForExchange"), {1, 1});
             },
             confirm},
            {"alert 199 of the settings, to the start page",
             [this] {
                 // The settings screen's expired getBasic leads to the start page, not the log-in
                 // screen, so the end waits for that page on top.
                 openWithTheLogInExpired(QStringLiteral("getBasic"), {1, 3});
             },
             [this] {
                 ASSERT_TRUE(answer(QStringLiteral("确认")));
                 ASSERT_TRUE(driver.waitUntil(
                     [&] {
                         return std::dynamic_pointer_cast<FirstPageViewController>(
                                    driver.topController()) != nullptr;
                     },
                     kTimeoutMs));
             }},
            {"alert 299 of the phone binding, to the log-in screen",
             [this] {
                 // The binding screen meets this code -1 reply when send is tapped. Tag 299
                 // identifies which alert follows.
                 sandbox().script("sendCode", sandbox::Reply::json({{"code", -1}}));
                 ASSERT_TRUE(chooseTab(3));
                 ASSERT_TRUE(tapRow({0, 0}));
                 ASSERT_TRUE(shows(QStringLiteral("个人中心")));
                 ASSERT_TRUE(tapRow({0, 2}));
                 std::shared_ptr<CodeBindingViewController> binding;
                 ASSERT_TRUE(driver.waitUntil([&] {
                     binding = std::dynamic_pointer_cast<CodeBindingViewController>(
                         driver.topController());
                     return uncovered() && binding;
                 }));
                 driver.clear(binding->valueTextField());
                 ASSERT_TRUE(driver.type(binding->valueTextField(), QStringLiteral("13700000003")));
                 ASSERT_TRUE(driver.tap(binding->sendCodeBtn()));
                 ASSERT_TRUE(waitForRequest(QStringLiteral("sendCode")));
                 ASSERT_TRUE(driver.waitForAlert());
                 EXPECT_EQ(driver.topAlert()->tag, 299);
             },
             confirm},
            {"the renewal at the next start refused",
             [this] {
                 // The lead scripts only the refusal; the end starts a renewal as a new start
                 // would.
                 sandbox().script("tokenLogin", sandbox::Reply::json({{"code", -1}}));
             },
             [this] {
                 // A fresh AppDelegate posts the renewal, and the token's removal shows that the
                 // refusal was handled.
                 AppDelegate delegate;
                 delegate.postTokenLogin();
                 ASSERT_TRUE(
                     driver.waitUntil([] { return !Config::token().has_value(); }, kTimeoutMs));
             }},
        };
    }

    support::ScreenDriver driver;
    std::shared_ptr<svc::ScriptedSocialClient> social;
    bool checkScreens = false;
};

} // namespace

// Each way runs on a clean device. A's traces are checked before B signs in and again afterwards.
TEST_F(MemberHandOver, NothingOfTheFirstMemberReachesTheNextWhicheverWayTheLogInEnded) {
    for (const EndWay& way : endWays()) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(signInAOnACleanDevice());
        ASSERT_NO_FATAL_FAILURE(fillAsA());

        ASSERT_NO_FATAL_FAILURE(way.lead());
        ASSERT_NO_FATAL_FAILURE(way.end());
        // The token's removal marks the log-in as ended, whatever way was used.
        ASSERT_TRUE(driver.waitUntil([] { return !Config::token().has_value(); }, kTimeoutMs));
        // Cleared so that the way's scripted failures do not answer B's requests.
        sandbox().clearScripts();
        expectNothingOfA();

        ASSERT_NO_FATAL_FAILURE(signInBAndLook());
        // Dropping the root between rounds lets no screen of this round reach the next.
        driver.setRoot(nullptr);
        driver.settle();
    }
}

// A request of A's log-in whose reply comes after that log-in ended, by each way it can end: the
// renewal of a start ("tokenLogin"), whose success writes the token, the member's number and name.
// Its late success stores nothing and shows nothing: A stays logged out.
TEST_F(MemberHandOver, AReplyToALogInThatHasEndedStoresNothing) {
    for (const EndWay& way : endWays()) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(signInAOnACleanDevice());
        ASSERT_NO_FATAL_FAILURE(way.lead());
        // A successful renewal for A, held by a gate until after the log-in has ended.
        sandbox::Reply renewed = sandbox::Reply::json(ok(QJsonObject{{"token", kTokenA},
                                                                     {"member_id", "7001"},
                                                                     {"nickname", "甲会员"},
                                                                     {"valid_email", "Y"},
                                                                     {"valid_mobile", "Y"}}));
        renewed.gate = std::make_shared<sandbox::ReplyGate>();
        // Serves only the next tokenLogin. A later renewal, such as the one the last way's end
        // starts, gets that way's scripted refusal.
        sandbox().scriptOnce(QStringLiteral("tokenLogin"), renewed);
        // Clearing the recorded requests lets waitForRequest see only this renewal.
        sandbox().clearRequests();
        support::AnsweredActions answered;
        // Sent before the end, so it is in flight when the log-in ends.
        AppDelegate().postTokenLogin();
        ASSERT_TRUE(waitForRequest(QStringLiteral("tokenLogin")));

        ASSERT_NO_FATAL_FAILURE(way.end());
        ASSERT_TRUE(driver.waitUntil([] { return !Config::token().has_value(); }, kTimeoutMs));
        // The held renewal is still under way (the last way's own refused renewal has come).
        const qsizetype before = answered.count(QStringLiteral("tokenLogin"));
        renewed.gate->open();
        ASSERT_TRUE(driver.waitUntil(
            [&] { return answered.count(QStringLiteral("tokenLogin")) > before; }, kTimeoutMs));
        // The late success must write no token.
        EXPECT_FALSE(Config::token().has_value());
        checkScreens = true;
        lookForMarksOfA();
        expectNothingOfA();
        driver.setRoot(nullptr);
        driver.settle();
    }
}

// At start the renewal and the home page's summary ("myHome") go out with the same token. The
// renewal is refused first: the summary that follows stores none of the member's figures, the
// home page shows none of them, and its loading overlay goes.
TEST_F(MemberHandOver, TheHomePagesSummaryAfterARefusedRenewalStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(signInAOnACleanDevice());
    // Removing the shell leaves A's token stored, as it would be at the next start.
    driver.setRoot(nullptr);
    driver.settle();
    // script rather than scriptOnce, so every renewal here is refused.
    sandbox().script(QStringLiteral("tokenLogin"), sandbox::Reply::json({{"code", -1}}));
    sandbox::Reply summary = sandbox::Reply::json(ok(summaryOf(true)));
    // The summary is held so the refusal can end the log-in while the summary is still under way.
    summary.gate = std::make_shared<sandbox::ReplyGate>();
    sandbox().script(QStringLiteral("myHome"), summary);

    // The start: the tab shell with the home page, and the renewal.
    sandbox().clearRequests();
    // A new tab shell makes the home page ask for the summary with A's token.
    driver.setRoot(std::make_shared<PMTabBarController>());
    ASSERT_TRUE(waitForRequest(QStringLiteral("myHome")));
    AppDelegate().postTokenLogin();
    ASSERT_TRUE(driver.waitUntil([] { return !Config::token().has_value(); }, kTimeoutMs));
    ASSERT_FALSE(uncovered()) << "the log-in ended while the summary was under way";

    summary.gate->open();
    // Once the held summary is answered the overlay must go, even though its log-in has ended.
    ASSERT_TRUE(driver.waitUntil([&] { return uncovered(); }, kTimeoutMs));
    auto& store = ns::UserDefaults::standardUserDefaults();
    // Each figure the summary would store, and the token, must stay unset.
    for (const QString& key : {keys::uid, keys::survey_point, keys::hostAvatar, keys::grade,
                               keys::survey_num, keys::token})
        EXPECT_FALSE(store.stringForKey(key).has_value()) << key.toStdString();
    checkScreens = true;
    lookForMarksOfA();
}
