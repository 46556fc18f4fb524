// Every control that spends or changes something, tried as a hurried member would: tapped twice at
// once and again while the sandbox holds its reply, and left (its "返回" or "关闭") while the reply
// is held. Each sends its request (and every request it chains) once, and the outcome is kept:
// what it stores is stored, or the screen that kept the member tells it.
#include "account/AccountDetailVC.h"
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/LoginViewController.h"
#include "account/PasswordChangeVC.h"
#include "account/ScanToLoginVC.h"
#include "app/AppScreens.h"
#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/IWComposePhotosView.h"
#include "community/IWComposeViewController.h"
#include "community/IWComposeVivew.h"
#include "community/Topic.h"
#include "community/VoteChooseView.h"
#include "community/VoteDetailVC2.h"
#include "community/VoteHeaderView.h"
#include "home/SurveyPageController.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AvatarVC.h"
#include "personal/FeedViewController.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "rewards/JiangPingModel.h"
#include "rewards/LipingViewController.h"
#include "rewards/PhoneNumViewController.h"
#include "rewards/QBiViewController.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/ZhiFuBaoViewController.h"
#include "sandbox/Discussion.h"
#include "sandbox/ObjectStore.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kToken = QStringLiteral("tok-probe");

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}
QString stored(const QString& key) {
    return store().stringForKey(key).value_or(QString());
}

// The screen the probed screens are pushed onto or presented from.
class HostScreen : public BaseViewController {};

class SendingProbes;

// One control that sends. `open` shows its screen ready to send and answers the control; `press`
// is the member's gesture that sends (a tap, and the confirmation where one is asked);
// `outcome` holds once the outcome has been taken in (it may answer the alerts that lead on).
struct Probe {
    const char* what;
    QString held;         // the action whose reply the sandbox holds
    QJsonObject reply;    // its reply
    QStringList sentOnce; // every action the gesture sends, the held one among them
    std::function<ui::View*(SendingProbes&)> open;
    std::function<bool(SendingProbes&)> outcome;
    std::function<void(SendingProbes&, ui::View*)> press = {};
};

class SendingProbes : public SandboxFixture {
public:
    using SandboxFixture::sandbox;
    using SandboxFixture::scriptJson;

    void SetUp() override {
        demoDataDir = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        AppScreens::registerAll();
        Config::setToken(kToken);
        mark = 0;
        host = std::make_shared<HostScreen>();
        host->setTitle(QStringLiteral("我的"));
        nav = driver.showInNavigation(host);
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        driver.settle();
        probed.reset();
        host.reset();
        nav.reset();
        SandboxFixture::TearDown();
    }

    // A fresh sandbox and screen stack for the next probe.
    void startAgain() {
        TearDown();
        support::resetAppState();
        SetUp();
    }

    template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> screen, const QString& title) {
        screen->setTitle(title);
        nav->pushViewController(screen, false);
        driver.settle();
        return screen;
    }
    template <typename T>
    std::shared_ptr<T> present(std::shared_ptr<T> screen, const QString& title) {
        screen->setTitle(title);
        host->presentViewController(std::make_shared<ui::NavigationController>(screen), false);
        driver.settle();
        return screen;
    }
    bool onlyHostShown() const {
        return nav->viewControllers().size() == 1 && host->presentedViewController() == nullptr;
    }
    bool alertTitled(const QString& title) const {
        const auto alert = driver.topAlert();
        return alert && alert->title == title;
    }
    // Answers the front alert when it has `button`.
    void answerIfShown(const QString& button) const {
        if (const auto alert = driver.topAlert(); alert && alert->buttons.contains(button))
            driver.answerAlert(button);
    }

    // The member's way off the screen: its back button, or "关闭" or "取消" on a presented one
    // (confirmed where it asks); false when nothing of it can be reached (an overlay keeps the
    // member on the screen).
    bool leave() const {
        for (ui::View* view : driver.findAll<ui::View>())
            if (view->objectName() == QStringLiteral("backButton") && driver.tap(view))
                return true;
        if (driver.tapText(QStringLiteral("关闭")))
            return true;
        if (!driver.tapText(QStringLiteral("取消")))
            return false;
        answerIfShown(QStringLiteral("确定"));
        return true;
    }

    void pressOnce(const Probe& probe, ui::View* control) {
        if (probe.press)
            probe.press(*this, control);
        else if (control)
            driver.tap(control);
    }

    // How long the sandbox holds the probed reply: long enough for the taps and the leaving.
    static int holdMs() { return support::scaledMs(900); }

    // Runs one probe: `leaving` leaves the screen during the request, otherwise the control is
    // tapped again during it.
    void run(const Probe& probe, bool leaving) {
        QPointer<ui::View> control = probe.open(*this);
        ASSERT_TRUE(control) << "the screen did not get ready";
        // What the screen loaded as it opened has come.
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        std::map<QString, int> before;
        for (const QString& action : probe.sentOnce)
            before[action] = sandbox().requestCount(action);
        scriptJson(probe.held, probe.reply, 200, "text/html; charset=utf-8", holdMs());

        pressOnce(probe, control);
        if (!leaving)
            pressOnce(probe, control);
        ASSERT_TRUE(driver.waitUntil(
            [&] { return sandbox().requestCount(probe.held) > before[probe.held]; }));
        ASSERT_FALSE(probe.outcome(*this)) << "the reply came before the member could act";
        if (leaving) {
            const auto stack = nav->viewControllers().size();
            const auto* presented = host->presentedViewController().get();
            const bool left = leave();
            driver.settle();
            // A back the screen does not follow while its request runs says why.
            if (left && nav->viewControllers().size() == stack &&
                host->presentedViewController().get() == presented) {
                EXPECT_TRUE(driver.hasText(BaseViewController::backWaitsNotice()))
                    << "the member's way off was refused without a word";
            }
            SCOPED_TRACE(left ? "the member left" : "the member was kept on the screen");
            EXPECT_TRUE(driver.waitUntil([&] { return probe.outcome(*this); }, holdMs() * 4));
        } else {
            pressOnce(probe, control);
            EXPECT_TRUE(driver.waitUntil([&] { return probe.outcome(*this); }, holdMs() * 4));
        }
        // Whatever a tap sent meanwhile has reached the sandbox.
        ASSERT_TRUE(roundTrip());
        driver.settle();
        for (const QString& action : probe.sentOnce)
            EXPECT_EQ(sandbox().requestCount(action) - before[action], 1) << action.toStdString();
        while (const auto alert = driver.topAlert()) // the outcome's alerts close
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::ViewController> probed; // the screen of a probe that needs it again
    int mark = 0;                               // a count a probe's outcome compares with
    std::shared_ptr<HostScreen> host;
    std::shared_ptr<ui::NavigationController> nav;
};

// ---- the exchange forms -------------------------------------------------------------------

template <typename Form> ui::View* openExchangeForm(SendingProbes& t, bool alipayWithId = false) {
    const std::pair<QString, QString> info[] = {{keys::name, "张三"},
                                                {keys::address, "上海市演示路1号"},
                                                {keys::alipay, "zs@pollmint.cn"},
                                                {keys::QQ, "10001"},
                                                {keys::Host_idCard, "110101199003070011"},
                                                {keys::Host_birthday, "1990-03-07"},
                                                {keys::Host_gender, "M"},
                                                {keys::phoneNum, "13800138000"},
                                                {keys::valid_mobile, "Y"},
                                                {keys::email, "demo@pollmint.cn"},
                                                {keys::valid_email, "Y"},
                                                {keys::survey_point, "1280"}};
    for (const auto& [key, value] : info)
        store().setObject(value, key);
    auto form = std::make_shared<Form>();
    if constexpr (std::is_same_v<Form, ZhiFuBaoViewController>)
        form->setShowIDCard(alipayWithId);
    form->setModel(JiangPingModel::modelWithDic({{"prize_id", 7},
                                                 {"title", "蓝牙音箱"},
                                                 {"picture", "goods-1.png"},
                                                 {"point", 100},
                                                 {"total", 10},
                                                 {"exchange_num", 4}}));
    form->setHidesBottomBarWhenPushed(true);
    return t.push(form, QStringLiteral("填写兑换信息"))->confirmButton();
}

void tapAndConfirm(SendingProbes& t, ui::View* button) {
    if (button)
        t.driver.tap(button);
    t.answerIfShown(QStringLiteral("确定"));
}

Probe exchangeProbe(const char* what, std::function<ui::View*(SendingProbes&)> open) {
    return {what,
            QStringLiteral("exchange"),
            {{"code", 1}, {"txt", "兑换成功"}, {"data", QJsonObject{{"survey_point", "1180"}}}},
            {QStringLiteral("exchange")},
            std::move(open),
            [](SendingProbes& t) {
                return stored(keys::survey_point) == u"1180" && t.alertTitled("恭喜");
            },
            tapAndConfirm};
}

// ---- the account screens ------------------------------------------------------------------

// A binding screen with its value typed and a code asked for (the code's alert answered);
// `withCode` types the code too.
template <typename Screen>
std::shared_ptr<Screen> openBinding(SendingProbes& t, const QString& value, bool withCode) {
    for (const QString& key : {keys::phoneNum, keys::valid_mobile, keys::email, keys::valid_email})
        store().removeObjectForKey(key);
    auto screen = t.push(std::make_shared<Screen>(), QStringLiteral("绑定"));
    t.driver.type(screen->valueTextField(), value);
    if (!withCode)
        return screen;
    t.driver.tap(screen->sendCodeBtn());
    if (!t.driver.waitForAlert())
        return nullptr;
    t.driver.answerAlert(QStringLiteral("确认"));
    t.driver.type(screen->duanXinTextField(), QStringLiteral("1234"));
    return screen;
}

// The account page of a member logged in by password with `bound` platform accounts, once its
// QQ row shows `qqRow`.
ui::View* openAccountPage(SendingProbes& t, const QJsonArray& bound, const QString& qqRow) {
    Config::setLoginRecord(QStringLiteral("loginPhoneNum"));
    t.scriptJson(QStringLiteral("mySNSList"), {{"code", 1}, {"txt", ""}, {"data", bound}});
    auto page = t.push(std::make_shared<AccountDetailVC>(), QStringLiteral("个人中心"));
    const auto qq = [&] {
        auto* cell = page->tableView()->cellForRowAtIndexPath({1, 0});
        auto* value = cell ? cell->detailTextLabel() : nullptr;
        return value ? value->text() : QString();
    };
    if (!t.driver.waitUntil([&] { return qq() == qqRow; }))
        return nullptr;
    return page->tableView();
}

void tapFirstPlatformRow(SendingProbes& t, ui::View* table) {
    if (auto* rows = qobject_cast<ui::TableView*>(table))
        t.driver.tapRow(rows, ui::IndexPath{1, 0});
}

// A code request's outcome is told on its screen; a member who left it has given up the code
// step, and nothing of it is kept on the device.
bool codeSentOrAbandoned(SendingProbes& t) {
    return t.alertTitled("恭喜") || t.onlyHostShown();
}

const QJsonObject kCodeSent{
    {"code", 1}, {"txt", "验证码已发送"}, {"data", QJsonObject{{"code", "1234"}}}};

std::vector<Probe> probes() {
    return {
        exchangeProbe("确认兑换 of the goods form",
                      [](SendingProbes& t) { return openExchangeForm<ShiWuViewController>(t); }),
        exchangeProbe("确认兑换 of the Q coin form",
                      [](SendingProbes& t) { return openExchangeForm<QBiViewController>(t); }),
        exchangeProbe("确认兑换 of the phone credit form",
                      [](SendingProbes& t) { return openExchangeForm<PhoneNumViewController>(t); }),
        exchangeProbe("确认兑换 of the gift form",
                      [](SendingProbes& t) { return openExchangeForm<LipingViewController>(t); }),
        exchangeProbe(
            "确认兑换 of the Alipay form",
            [](SendingProbes& t) { return openExchangeForm<ZhiFuBaoViewController>(t, false); }),
        exchangeProbe(
            "确认兑换 of the Alipay form with the ID card",
            [](SendingProbes& t) { return openExchangeForm<ZhiFuBaoViewController>(t, true); }),
        {"完成 of the password change",
         QStringLiteral("updatePassword"),
         {{"code", 1}, {"txt", "修改成功"}},
         {QStringLiteral("updatePassword")},
         [](SendingProbes& t) -> ui::View* {
             auto screen = t.push(std::make_shared<PasswordChangeVC>(), QStringLiteral("修改密码"));
             t.driver.paste(screen->orignalPasswordTextField(), QStringLiteral("demo1234"));
             t.driver.paste(screen->neuPasswordTextField(), QStringLiteral("abcd1234"));
             t.driver.paste(screen->sureNewPassWordTextField(), QStringLiteral("abcd1234"));
             return screen->finishButton();
         },
         [](SendingProbes& t) { return t.onlyHostShown(); }},
        {"获取验证码 of the phone binding",
         QStringLiteral("sendCode"),
         kCodeSent,
         {QStringLiteral("sendCode")},
         [](SendingProbes& t) -> ui::View* {
             auto screen =
                 openBinding<LockPhoneNumViewController>(t, QStringLiteral("13912345678"), false);
             return screen->sendCodeBtn();
         },
         codeSentOrAbandoned},
        {"获取验证码 of the e-mail binding",
         QStringLiteral("sendEmailCode"),
         kCodeSent,
         {QStringLiteral("sendEmailCode")},
         [](SendingProbes& t) -> ui::View* {
             auto screen =
                 openBinding<LockEmailViewController>(t, QStringLiteral("new@pollmint.cn"), false);
             return screen->sendCodeBtn();
         },
         codeSentOrAbandoned},
        {"完成 of the phone binding",
         QStringLiteral("bindMobile"),
         {{"code", 1}, {"txt", "绑定成功"}},
         {QStringLiteral("bindMobile")},
         [](SendingProbes& t) -> ui::View* {
             t.scriptJson(QStringLiteral("sendCode"), kCodeSent);
             auto screen =
                 openBinding<LockPhoneNumViewController>(t, QStringLiteral("13912345678"), true);
             return screen ? screen->finishButton() : nullptr;
         },
         [](SendingProbes&) {
             return stored(keys::phoneNum) == u"13912345678" && stored(keys::valid_mobile) == u"Y";
         }},
        {"完成 of the e-mail binding",
         QStringLiteral("bindEmail"),
         {{"code", 1}, {"txt", "绑定成功"}},
         {QStringLiteral("bindEmail")},
         [](SendingProbes& t) -> ui::View* {
             t.scriptJson(QStringLiteral("sendEmailCode"), kCodeSent);
             auto screen =
                 openBinding<LockEmailViewController>(t, QStringLiteral("new@pollmint.cn"), true);
             return screen ? screen->finishButton() : nullptr;
         },
         [](SendingProbes&) {
             return stored(keys::email) == u"new@pollmint.cn" && stored(keys::valid_email) == u"Y";
         }},
        {"确认登录 of the desktop log-in",
         QStringLiteral("qrLoginOk"),
         {{"code", 1}, {"txt", ""}},
         {QStringLiteral("qrLoginOk")},
         [](SendingProbes& t) -> ui::View* {
             auto screen = std::make_shared<ScanToLoginVC>();
             screen->setScanCode(QStringLiteral("PC-LOGIN-7731"));
             t.host->presentViewController(screen, false);
             t.driver.settle();
             return screen->btn_LoginSure();
         },
         [](SendingProbes& t) { return t.onlyHostShown(); }},
        {"取消登录 of the desktop log-in",
         QStringLiteral("qrLoginCancel"),
         {{"code", 1}, {"txt", ""}},
         {QStringLiteral("qrLoginCancel")},
         [](SendingProbes& t) -> ui::View* {
             auto screen = std::make_shared<ScanToLoginVC>();
             screen->setScanCode(QStringLiteral("PC-LOGIN-7731"));
             t.host->presentViewController(screen, false);
             t.driver.settle();
             return screen->btn_LoginCancel();
         },
         [](SendingProbes& t) { return t.onlyHostShown(); }},
        // ---- the me tab's screens
        {"保存 of the nickname",
         QStringLiteral("updateNickname"),
         {{"code", 1}, {"txt", "修改成功"}},
         {QStringLiteral("updateNickname")},
         [](SendingProbes& t) -> ui::View* {
             store().setObject(QStringLiteral("小红"), keys::nickName);
             auto page = t.push(std::make_shared<ReplaceNickNameViewController>(),
                                QStringLiteral("修改昵称"));
             // Typed after the stored name: the button takes taps once the name differs.
             t.driver.type(page->nickNameTextField(), QStringLiteral("小蓝"));
             return t.driver.findButton(QStringLiteral("保存"));
         },
         [](SendingProbes&) { return stored(keys::nickName) == u"小红小蓝"; }},
        {"提交 of the feedback",
         QStringLiteral("feedback"),
         {{"code", 1}, {"txt", "感谢您的反馈"}},
         {QStringLiteral("feedback")},
         [](SendingProbes& t) -> ui::View* {
             auto page = t.push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
             t.driver.paste(page->themetextField(), QStringLiteral("建议"));
             t.driver.type(page->feedTextView(), QStringLiteral("多一些问卷"));
             return page->finishButton();
         },
         [](SendingProbes& t) { return t.alertTitled("恭喜"); }},
        {"保存 of the profile form opened from a questionnaire",
         QStringLiteral("updateBasic"),
         {{"code", 1}, {"txt", "保存成功"}, {"data", QJsonObject()}},
         {QStringLiteral("updateBasic"), QStringLiteral("createSurveySource")},
         [](SendingProbes& t) -> ui::View* {
             store().setObject(QStringLiteral("s-9a7"), keys::my_uid);
             store().setObject(QStringLiteral("88"), keys::project);
             auto form = std::make_shared<persondetailViewController>();
             form->setTitleStr(QStringLiteral("家电使用习惯调查"));
             form->setFromViewcontroller(QStringLiteral("1"));
             t.push(form, QStringLiteral("个人资料"));
             // The demo member's answers are there.
             if (!t.driver.waitUntil([&] {
                     return !form->rightDataArray().value(0).isEmpty() &&
                            HUDView::currentOverlay() == nullptr;
                 }))
                 return nullptr;
             return t.driver.findByObjectName(QStringLiteral("saveButton"));
         },
         [](SendingProbes& t) {
             t.answerIfShown(QStringLiteral("确认"));
             return std::dynamic_pointer_cast<SurveyPageController>(t.nav->topViewController()) !=
                    nullptr;
         }},
        {"保存 of the avatar page",
         QStringLiteral("updateAvatar"),
         {{"code", 1}, {"txt", ""}},
         {QStringLiteral("updateAvatar")},
         [](SendingProbes& t) -> ui::View* {
             sandbox::ObjectStore::installOn(t.sandbox());
             auto picker = std::make_shared<kit::ScriptedMediaPicker>();
             kit::MediaPicker::install(picker);
             QImage photo(640, 320, QImage::Format_RGB32);
             photo.fill(Qt::darkCyan);
             picker->answerWithImage(ui::Image(photo));
             store().setObject(QStringLiteral("10001"), keys::HostId);
             store().setObject(QStringLiteral("0123456789abcdef0123456789abcdef.jpg"),
                               keys::hostAvatar);
             auto page = t.push(std::make_shared<AvatarVC>(), QStringLiteral("头像"));
             t.driver.tap(page->fromLiabrary());
             if (!t.driver.waitUntil([&] { return page->saveItem()->isEnabled(); }))
                 return nullptr;
             return t.driver.findButton(QStringLiteral("保存"));
         },
         [](SendingProbes& t) {
             return stored(keys::hostAvatar) != u"0123456789abcdef0123456789abcdef.jpg" &&
                    t.alertTitled("恭喜");
         }},
        {"绑定 of a platform account on the account page",
         QStringLiteral("snsCallback"),
         {{"code", 1}, {"txt", "绑定成功"}},
         {QStringLiteral("snsCallback")},
         [](SendingProbes& t) -> ui::View* {
             auto social = std::make_shared<svc::ScriptedSocialClient>();
             svc::PlatformLoginResponse signedIn;
             signedIn.outcome = svc::PlatformLoginResponse::Outcome::Success;
             signedIn.account = {QStringLiteral("qq-9"), QStringLiteral("qq-token"),
                                 QStringLiteral("演示QQ"), QString()};
             social->scriptLogin(svc::SocialClient::PlatformQQ, signedIn);
             svc::SocialClient::install(social);
             ui::View* rows = openAccountPage(t, QJsonArray(), QStringLiteral("绑定"));
             t.mark = t.sandbox().requestCount(QStringLiteral("mySNSList"));
             return rows;
         },
         [](SendingProbes& t) {
             // The bound accounts are asked for again.
             return t.sandbox().requestCount(QStringLiteral("mySNSList")) > t.mark &&
                    HUDView::currentOverlay() == nullptr;
         },
         tapFirstPlatformRow},
        {"取消绑定 of a platform account on the account page",
         QStringLiteral("snsUnbind"),
         {{"code", 1}, {"txt", "解除绑定成功"}},
         {QStringLiteral("snsUnbind")},
         [](SendingProbes& t) -> ui::View* {
             Config::setCurrentSnsAuthedNummber(QStringLiteral("1"));
             ui::View* rows = openAccountPage(
                 t,
                 QJsonArray{QJsonObject{
                     {"website", "2"}, {"uid", "qq-1"}, {"token", "t"}, {"user_name", "演示QQ"}}},
                 QStringLiteral("取消绑定"));
             // Once unbound, the list the page asks for again is empty, as the server has it:
             // the count it stores from that list stays at the unbinding's.
             t.scriptJson(QStringLiteral("mySNSList"),
                          {{"code", 1}, {"txt", ""}, {"data", QJsonArray{}}});
             return rows;
         },
         [](SendingProbes&) { return Config::currentSnsAuthedNummber() == QStringLiteral("0"); },
         tapFirstPlatformRow},
        {"发布 of the composer with a photo",
         QStringLiteral("bbsUpload"),
         {{"code", 1}, {"txt", "上传成功"}, {"data", QJsonObject{{"aids", "9001"}}}},
         {QStringLiteral("bbsUpload"), QStringLiteral("bbsReply")},
         [](SendingProbes& t) -> ui::View* {
             sandbox::ObjectStore::installOn(t.sandbox());
             t.scriptJson(QStringLiteral("bbsReply"),
                          {{"code", 1}, {"txt", "回复成功"}, {"data", QJsonObject{{"pid", 700}}}});
             auto picker = std::make_shared<kit::ScriptedMediaPicker>();
             kit::MediaPicker::install(picker);
             QImage photo(300, 200, QImage::Format_RGB32);
             photo.fill(Qt::red);
             picker->answerWithImages({ui::Image(photo)});
             auto composer = std::make_shared<IWComposeViewController>();
             composer->titleString = QStringLiteral("写评论");
             composer->placeHolder = QStringLiteral("写评论");
             composer->parent_id = QStringLiteral("0");
             composer->to_pid = QStringLiteral("0");
             composer->bbsID = QStringLiteral("7");
             composer->tid = QStringLiteral("8");
             composer->replyType = IWComposeViewController::TopicComment;
             IWComposeViewController::present(t.host.get(), composer, false);
             t.driver.settle();
             t.driver.tap(composer->photosView()->addImageBtn());
             for (PhotoSourceSelectView* sheet : t.driver.findAll<PhotoSourceSelectView>())
                 t.driver.tap(sheet->albumButton());
             if (!t.driver.waitUntil(
                     [&] { return !composer->photosView()->photosArryM().empty(); }))
                 return nullptr;
             t.driver.type(composer->tv(), QStringLiteral("网购了一台咖啡机"));
             t.probed = composer;
             return composer->tv();
         },
         [](SendingProbes& t) {
             return t.sandbox().requestCount(QStringLiteral("bbsReply")) > 0 &&
                    t.host->presentedViewController() == nullptr;
         },
         [](SendingProbes& t, ui::View*) {
             // The bar item "发布", as a finger on it would trigger it.
             if (auto composer = std::dynamic_pointer_cast<IWComposeViewController>(t.probed))
                 composer->sendItem()->trigger();
         }},
        {"投票 of a topic's open vote",
         QStringLiteral("bbsVote"),
         {{"code", 1}, {"txt", "投票成功"}},
         {QStringLiteral("bbsVote")},
         [](SendingProbes& t) -> ui::View* {
             sandbox::Discussion::installOn(t.sandbox(),
                                            QStringLiteral(POLLMINT_SANDBOX_DIR "/data/discussion"),
                                            sandbox::ObjectStore::installOn(t.sandbox()));
             Topic topic;
             topic.tid = 6;
             topic.subject = QStringLiteral("早餐习惯调查");
             auto page = t.push(std::make_shared<VoteDetailVC2>(topic, QStringLiteral("31")),
                                topic.subject);
             if (!t.driver.waitUntil([&] {
                     return page->voteHeaderView() &&
                            !page->voteHeaderView()->voteChooseView()->isHidden() &&
                            HUDView::currentOverlay() == nullptr;
                 }))
                 return nullptr;
             t.driver.tap(page->voteHeaderView()->voteChooseView()->rowAt(0)->viewWithTag(
                 VoteChooseView::RowButtonTag));
             t.mark = t.sandbox().requestCount(QStringLiteral("getTopicDetail"));
             return page->voteHeaderView()->voteBtn();
         },
         [](SendingProbes& t) {
             // The topic comes again with the vote counted.
             return t.sandbox().requestCount(QStringLiteral("getTopicDetail")) > t.mark &&
                    HUDView::currentOverlay() == nullptr;
         }},
        // Last: a log-in goes on loading the member's home in the background.
        {"登录 of the log-in screen",
         QStringLiteral("login"),
         {{"code", 1},
          {"txt", ""},
          {"data", QJsonObject{{"token", "tok-new"}, {"member_id", 10001}, {"uid", "u10001"}}}},
         {QStringLiteral("login")},
         [](SendingProbes& t) -> ui::View* {
             Config::removeToken();
             auto login =
                 t.present(std::make_shared<LoginViewController>(), QStringLiteral("登录"));
             t.driver.paste(login->PhoneTextField(), QStringLiteral("13800138000"));
             t.driver.paste(login->PassWordTextField(), QStringLiteral("demo1234"));
             return t.driver.findButton(QStringLiteral("登录"));
         },
         [](SendingProbes& t) {
             return Config::token() == QStringLiteral("tok-new") && t.onlyHostShown();
         }},
    };
}

TEST_F(SendingProbes, EachSendsOnceWhenTappedTwiceAndAgainDuringItsRequest) {
    for (const Probe& probe : probes()) {
        SCOPED_TRACE(probe.what);
        run(probe, false);
        startAgain();
    }
}

// A refusal without the server's "txt" still tells the member what failed: an alert or a notice
// with words, never an empty "警告".
TEST_F(SendingProbes, EachRefusalWithoutTxtSaysWhatFailed) {
    for (const Probe& probe : probes()) {
        SCOPED_TRACE(probe.what);
        QPointer<ui::View> control = probe.open(*this);
        ASSERT_TRUE(control) << "the screen did not get ready";
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        const int before = sandbox().requestCount(probe.held);
        scriptJson(probe.held, {{"code", 0}});
        pressOnce(probe, control);
        ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(probe.held) > before; }));
        const auto notices = [&] {
            QStringList texts;
            for (kit::ProgressHUD* hud : driver.findAll<kit::ProgressHUD>())
                if (hud->mode() == kit::ProgressHUDMode::Text ||
                    hud->mode() == kit::ProgressHUDMode::CustomView)
                    texts << hud->labelText();
            return texts;
        };
        ASSERT_TRUE(driver.waitUntil([&] { return driver.topAlert() || !notices().isEmpty(); }))
            << "the refusal showed nothing";
        if (const auto alert = driver.topAlert())
            EXPECT_FALSE(alert->message.trimmed().isEmpty()) << alert->title.toStdString();
        else
            EXPECT_FALSE(notices().join(QString()).trimmed().isEmpty());
        while (const auto alert = driver.topAlert())
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        startAgain();
    }
}

TEST_F(SendingProbes, EachKeepsItsOutcomeWhenTheMemberLeavesDuringItsRequest) {
    for (const Probe& probe : probes()) {
        SCOPED_TRACE(probe.what);
        run(probe, true);
        startAgain();
    }
}

} // namespace
