// Every control that spends or changes something, tried as a hurried member would: tapped twice at
// once and again while the sandbox holds its reply, and left (its "返回" or "关闭") while the reply
// is held. Each sends its request (and every request it chains) once, and the outcome is kept:
// what it stores is stored, or the screen that kept the member tells it. The later taps reach the
// control's own action whatever the screen put over it meanwhile, so each row stands on its tap
// guard alone. A reply is held on a gate until the member has acted, however slow the machine.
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
#include "community/NewDiscussionGroupVC.h"
#include "community/OverViewForOneGroup.h"
#include "community/ThreeSegmentHeaderForGroup.h"
#include "community/Topic.h"
#include "community/VoteChooseView.h"
#include "community/VoteDetailVC2.h"
#include "community/VoteHeaderView.h"
#include "home/ActivityViewController.h"
#include "home/HistoryActivityVC.h"
#include "home/SurveyPageController.h"
#include "home/WenJuanViewController.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AvatarVC.h"
#include "personal/FeedViewController.h"
#include "personal/GoldCoinsFromFriendsVC.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/SettingViewController.h"
#include "personal/SiteAnnouncementVC.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "rewards/AccountViewController.h"
#include "rewards/DuihuanViewController.h"
#include "rewards/JiangPingModel.h"
#include "rewards/JiangPingViewController.h"
#include "rewards/LipingViewController.h"
#include "rewards/PhoneNumViewController.h"
#include "rewards/QBiViewController.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/TwoSegementHeader.h"
#include "rewards/ZhiFuBaoViewController.h"
#include "sandbox/Discussion.h"
#include "sandbox/HttpServer.h"
#include "sandbox/ObjectStore.h"
#include "support/AnsweredActions.h"
#include "support/MemberScreens.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

const QString kToken = QStringLiteral("tok-probe");

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}
QString stored(const QString& key) {
    return store().stringForKey(key).value_or(QString());
}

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

class SendingProbes : public MemberScreens {
public:
    void SetUp() override {
        token = kToken;
        withDemoData = true;
        withAppScreens = true;
        MemberScreens::SetUp();
        mark = 0;
        again = false;
    }
    void TearDown() override {
        probed.reset();
        MemberScreens::TearDown();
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

    // The member's press on a control. The first lands as a finger does. A later one (`again`)
    // reaches the control's own action whatever the screen put over it or greyed meanwhile (the
    // loading overlay, a disabled button or bar item), as a tap that got through would: only the
    // control's tap guard keeps it from sending twice.
    void touch(ui::View* control) const {
        if (again)
            driver.pressThrough(control);
        else
            driver.tap(control);
    }
    void touchRow(ui::TableView* table, const ui::IndexPath& path) const {
        if (again)
            driver.pressRowThrough(table, path);
        else
            driver.tapRow(table, path);
    }
    // A bar item, drawn as `button` (nothing: the item triggered as a finger on it would).
    void touchItem(ui::BarButtonItem* item, ui::View* button) const {
        if (again)
            driver.pressThrough(item);
        else if (button)
            driver.tap(button);
        else if (item)
            item->trigger();
    }

    void pressOnce(const Probe& probe, ui::View* control) {
        if (probe.press)
            probe.press(*this, control);
        else if (control)
            touch(control);
    }

    // Lets the held reply come; once it has been dealt with, the outcome shows (after what it
    // leads on to: an alert answered, a chained request).
    void takeOutcome(const Probe& probe, sandbox::ReplyGate& gate,
                     support::AnsweredActions& answered) {
        gate.open();
        ASSERT_TRUE(answered.waitFor(probe.held));
        EXPECT_TRUE(driver.waitUntil([&] { return probe.outcome(*this); }));
    }

    // Runs one probe: `leaving` leaves the screen during the request, otherwise the control is
    // tapped again during it. The probed reply is held until the member has acted.
    void run(const Probe& probe, bool leaving) {
        QPointer<ui::View> control = probe.open(*this);
        ASSERT_TRUE(control) << "the screen did not get ready";
        // What the screen loaded as it opened has come.
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        std::map<QString, int> before;
        for (const QString& action : probe.sentOnce)
            before[action] = sandbox().requestCount(action);
        sandbox::Reply held = sandbox::Reply::json(probe.reply);
        held.gate = std::make_shared<sandbox::ReplyGate>();
        sandbox().script(probe.held, held);
        support::AnsweredActions answered;

        again = false;
        pressOnce(probe, control);
        again = true;
        if (!leaving)
            pressOnce(probe, control);
        ASSERT_TRUE(driver.waitUntil(
            [&] { return sandbox().requestCount(probe.held) > before[probe.held]; }));
        ASSERT_FALSE(probe.outcome(*this)) << "the outcome shows before its reply";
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
            ASSERT_NO_FATAL_FAILURE(takeOutcome(probe, *held.gate, answered));
        } else {
            pressOnce(probe, control);
            ASSERT_NO_FATAL_FAILURE(takeOutcome(probe, *held.gate, answered));
        }
        again = false;
        // Whatever a tap sent meanwhile has reached the sandbox.
        ASSERT_TRUE(roundTrip());
        driver.settle();
        for (const QString& action : probe.sentOnce)
            EXPECT_EQ(sandbox().requestCount(action) - before[action], 1) << action.toStdString();
        while (const auto alert = driver.topAlert()) // the outcome's alerts close
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
    }

    std::shared_ptr<ui::ViewController> probed; // the screen of a probe that needs it again
    int mark = 0;                               // a count a probe's outcome compares with
    bool again = false;                         // the press is a later one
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
        t.touch(button);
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
    const int asked = t.sandbox().requestCount(QStringLiteral("mySNSList"));
    auto page = t.push(std::make_shared<AccountDetailVC>(), QStringLiteral("个人中心"));
    const auto qq = [&] {
        auto* cell = page->tableView()->cellForRowAtIndexPath({1, 0});
        auto* value = cell ? cell->detailTextLabel() : nullptr;
        return value ? value->text() : QString();
    };
    // The page's own list has come (with nothing bound, the row says "绑定" before it comes too).
    if (!t.driver.waitUntil([&] {
            return t.sandbox().requestCount(QStringLiteral("mySNSList")) > asked &&
                   HUDView::currentOverlay() == nullptr && qq() == qqRow;
        }))
        return nullptr;
    return page->tableView();
}

void tapFirstPlatformRow(SendingProbes& t, ui::View* table) {
    if (auto* rows = qobject_cast<ui::TableView*>(table))
        t.touchRow(rows, ui::IndexPath{1, 0});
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
         [](SendingProbes&) { return stored(keys::nickName) == u"小红小蓝"; },
         [](SendingProbes& t, ui::View* button) {
             if (auto page = std::dynamic_pointer_cast<ReplaceNickNameViewController>(t.screen))
                 t.touchItem(page->saveItem(), button);
         }},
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
         },
         [](SendingProbes& t, ui::View* button) {
             if (auto page = std::dynamic_pointer_cast<AvatarVC>(t.screen))
                 t.touchItem(page->saveItem(), button);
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
                 t.touchItem(composer->sendItem(), nullptr);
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

TEST_F(SendingProbes, EachKeepsItsOutcomeWhenTheMemberLeavesDuringItsRequest) {
    for (const Probe& probe : probes()) {
        SCOPED_TRACE(probe.what);
        run(probe, true);
        startAgain();
    }
}

// ---- every send of the sources, refused without "txt" --------------------------------------

// One send call of src (the function that holds it) and one action it sends. A send whose reply
// a member waits on says what failed when the server refuses it without a "txt": `words` is that
// text, shown in an alert or a notice. `open` makes the screen send (the opening itself, or the
// control it answers, pressed with `press`). A row without `open` says why in `why`: with no
// `words`, nothing of a refusal is shown by design; with them, the test that shows them, or the
// work still owed.
struct Refusal {
    const char* file;     // under src/
    const char* function; // the function that holds the send call
    QString action;
    QString words;
    std::function<ui::View*(SendingProbes&)> open = {};
    std::function<void(SendingProbes&, ui::View*)> press = {};
    const char* why = nullptr;
};

Probe probeNamed(const char* what) {
    for (Probe probe : probes())
        if (QLatin1String(probe.what) == QLatin1String(what))
            return probe;
    ADD_FAILURE() << "no probe " << what;
    return {};
}

// Refused through a probe's control.
Refusal pressing(const char* file, const char* function, const char* action, const char* words,
                 const char* probe) {
    Probe found = probeNamed(probe);
    std::function<void(SendingProbes&, ui::View*)> press = found.press;
    if (!press)
        press = [](SendingProbes& t, ui::View* control) {
            if (control)
                t.driver.tap(control);
        };
    return {file, function, QString::fromUtf8(action), QString::fromUtf8(words), found.open, press};
}

// `row` with `action` (a request its press makes before the refused one) answered `reply`.
Refusal withReply(Refusal row, const char* action, const QJsonObject& reply) {
    row.press = [press = row.press, action, reply](SendingProbes& t, ui::View* control) {
        t.scriptJson(QString::fromUtf8(action), reply);
        press(t, control);
    };
    return row;
}

// `row` of the profile form, pressed once its save was accepted and the member answered the
// success alert: the form then has the questionnaire prepared.
Refusal afterSaving(Refusal row) {
    row.press = [press = row.press](SendingProbes& t, ui::View* control) {
        t.scriptJson(QStringLiteral("updateBasic"),
                     {{"code", 1}, {"txt", "保存成功"}, {"data", QJsonObject()}});
        press(t, control);
        if (t.driver.waitUntil([&] { return t.alertTitled("恭喜"); }))
            t.driver.answerAlert(QStringLiteral("确认"));
    };
    return row;
}

// Refused as the screen opens (pushed as a member reaches it).
template <typename Screen>
Refusal opening(const char* file, const char* function, const char* action, const char* words,
                const char* title, std::function<void(SendingProbes&, ui::View*)> then = {}) {
    return {file,
            function,
            QString::fromUtf8(action),
            QString::fromUtf8(words),
            [title](SendingProbes& t) -> ui::View* {
                auto screen = t.push(std::make_shared<Screen>(), QString::fromUtf8(title));
                return screen->view();
            },
            std::move(then)};
}

// Shows nothing of a refusal, by design.
Refusal silent(const char* file, const char* function, const char* action, const char* why) {
    return {file, function, QString::fromUtf8(action), QString(), {}, {}, why};
}

// Says what failed, shown elsewhere or not driven here yet (`why` says which).
Refusal elsewhere(const char* file, const char* function, const char* action, const char* words,
                  const char* why) {
    return {file, function, QString::fromUtf8(action), QString::fromUtf8(words), {}, {}, why};
}

// The questionnaire tab's first questionnaire tapped: its opening checks the profile, then has
// the questionnaire prepared.
Refusal openingQuestionnaire(const char* function, const char* action, const char* words) {
    return {"home/QuestionnaireOpening.cpp",
            function,
            QString::fromUtf8(action),
            QString::fromUtf8(words),
            [](SendingProbes& t) -> ui::View* {
                return t.push(std::make_shared<WenJuanViewController>(), QStringLiteral("问卷"))
                    ->view();
            },
            [](SendingProbes& t, ui::View*) {
                const QString first = QStringLiteral("2024年春季网购习惯调查");
                if (t.driver.waitUntil([&] { return t.driver.hasText(first); }))
                    t.driver.tapText(first);
            }};
}

// A discussion group's page opened on `segment`: the segment's list is asked for as it opens.
std::function<ui::View*(SendingProbes&)> openGroup(int segment) {
    return [segment](SendingProbes& t) -> ui::View* {
        DiscussionGroup group;
        group.bid = 3;
        group.subject = QStringLiteral("夏季饮料口味讨论");
        auto page = std::make_shared<OverViewForOneGroup>();
        page->setDiscussionGroup(group);
        page->setSegmentIndex(segment);
        return t.push(page, group.subject)->view();
    };
}

std::vector<Refusal> refusals() {
    const char* const quiet = "a quiet load under the page: no overlay, nothing waits on it";
    const char* const app = "the application's own request: no screen waits on it";
    return {
        // ---- app
        silent("app/AppDelegate.cpp", "AppDelegate::networkDidLogin", "uploadDeviceToken", app),
        silent("app/AppDelegate.cpp", "AppDelegate::postTokenLogin", "tokenLogin",
               "the start's token check: a refusal forgets the member, and the start page says "
               "so"),
        silent("app/AppDelegate.cpp", "AppDelegate::postStarToFirstRun", "uploadDevice", app),
        // ---- account
        opening<AccountDetailVC>("account/AccountDetailVC.cpp",
                                 "AccountDetailVC::postStartGetMySelfInfo", "getBasic",
                                 "获取账号信息失败", "个人中心"),
        opening<AccountDetailVC>("account/AccountDetailVC.cpp", "AccountDetailVC::postSnsList",
                                 "mySNSList", "获取绑定账号失败", "个人中心"),
        pressing("account/AccountDetailVC.cpp", "AccountDetailVC::postStartSns", "snsCallback",
                 "绑定失败", "绑定 of a platform account on the account page"),
        elsewhere("account/AccountDetailVC.cpp", "AccountDetailVC::postUpHeadPicture",
                  "updateAvatar", "头像更换失败",
                  "not driven here: the account page's avatar comes after a picture upload"),
        pressing("account/AccountDetailVC.cpp", "AccountDetailVC::postCancelBound", "snsUnbind",
                 "解除绑定失败", "取消绑定 of a platform account on the account page"),
        pressing("account/CodeBindingViewController.cpp", "CodeBindingViewController::post",
                 "sendCode", "验证码发送失败", "获取验证码 of the phone binding"),
        pressing("account/CodeBindingViewController.cpp", "CodeBindingViewController::post",
                 "sendEmailCode", "验证码发送失败", "获取验证码 of the e-mail binding"),
        pressing("account/CodeBindingViewController.cpp", "CodeBindingViewController::post",
                 "bindMobile", "绑定失败", "完成 of the phone binding"),
        pressing("account/CodeBindingViewController.cpp", "CodeBindingViewController::post",
                 "bindEmail", "绑定失败", "完成 of the e-mail binding"),
        pressing("account/PasswordChangeVC.cpp", "PasswordChangeVC::postResetPasswordStart",
                 "updatePassword", "修改密码失败", "完成 of the password change"),
        elsewhere("account/RegisterNickNameVC.cpp", "RegisterNickNameVC::postUpNickname",
                  "updateNickname", "昵称设置失败", "not driven here: the sign-up's last step"),
        elsewhere("account/RegisterPasswordVC.cpp", "RegisterPasswordVC::postSignup", "signup",
                  "注册失败", "tests/account SignUpScreens"),
        elsewhere("account/RegisterPasswordVC.cpp", "RegisterPasswordVC::postSignup",
                  "resetPassword", "重置密码失败", "tests/account SignUpScreens"),
        elsewhere("account/RegisterViewController.cpp", "RegisterViewController::postStartGetVCode",
                  "sendCode", "验证码发送失败", "tests/account SmsCodeStep"),
        elsewhere("account/RequestPhoneAuthVC.cpp", "RequestPhoneAuthVC::postStartGetVCode",
                  "sendCode", "验证码发送失败", "not driven here: the sign-up's first step"),
        pressing("account/ScanToLoginVC.cpp", "ScanToLoginVC::sendLoginScanAction", "qrLoginOk",
                 "电脑端登录确认失败", "确认登录 of the desktop log-in"),
        pressing("account/ScanToLoginVC.cpp", "ScanToLoginVC::sendLoginScanAction", "qrLoginCancel",
                 "电脑端登录确认失败", "取消登录 of the desktop log-in"),
        elsewhere("account/SocialLoginFlow.cpp", "SocialLoginFlow::postStartSns", "snsCallback",
                  "第三方登录失败", "tests/account SocialLogin"),
        // ---- common
        elsewhere("common/screens/AvatarAdoption.cpp", "AvatarAdoption::postUpdateAvatar",
                  "updateAvatar", "头像设置失败",
                  "not driven here: a platform log-in's picture adopted after the log-in"),
        // ---- community
        elsewhere("community/DiscussionDetailVC.cpp",
                  "DiscussionDetailVC::loadDataForAskingDetailWithID", "getAskDetail",
                  "获取回复失败", "not driven here: a follow-up opened from a group's page"),
        silent("community/IWComposeSending.cpp", "IWComposeViewController::bbsUpload", "bbsUpload",
               "the composer's own notice: a refused upload says \"上传失败\" and keeps the text"),
        withReply(pressing("community/IWComposeSending.cpp", "IWComposeViewController::bbsReply",
                           "bbsReply", "发布失败", "发布 of the composer with a photo"),
                  "bbsUpload",
                  {{"code", 1}, {"txt", "上传成功"}, {"data", QJsonObject{{"aids", "9001"}}}}),
        elsewhere("community/IWComposeSending.cpp", "IWComposeViewController::bbsVote", "bbsVote",
                  "投票失败", "not driven here: the composer of a vote with its comment"),
        opening<NewDiscussionGroupVC>("community/NewDiscussionGroupVC.cpp",
                                      "NewDiscussionGroupVC::loadDataForDiscussionGroup",
                                      "myLiveBbs", "获取讨论组失败", "讨论组"),
        {"community/OverViewForOneGroup.cpp", "OverViewForOneGroup::sendList", "getReplyingTopics",
         "获取话题失败", openGroup(ThreeSegmentHeaderForGroup::ReplyingSegment)},
        {"community/OverViewForOneGroup.cpp", "OverViewForOneGroup::sendList", "getRepliedTopics",
         "获取话题失败", openGroup(ThreeSegmentHeaderForGroup::RepliedSegment)},
        {"community/OverViewForOneGroup.cpp", "OverViewForOneGroup::sendList", "getAskingList",
         "获取追问失败", openGroup(ThreeSegmentHeaderForGroup::AskingSegment)},
        silent("community/VoteDetailVC2.cpp", "VoteDetailVC2::loadDataForOneTopicWithID",
               "getTopicDetail", quiet),
        silent("community/VoteDetailVC2.cpp", "VoteDetailVC2::loadCommentDataForTopicWithID",
               "getComments",
               "the topic's replies read the code themselves: every answer but a page ends them"),
        pressing("community/VoteDetailVC2.cpp", "VoteDetailVC2::sendBBSVoteWithPollID", "bbsVote",
                 "投票失败", "投票 of a topic's open vote"),
        // ---- home
        opening<ActivityViewController>("home/ActivityViewController.cpp",
                                        "ActivityViewController::loadAcitieData", "myLiveActivitys",
                                        "获取活动失败", "活动中心"),
        silent("home/ActivityViewController.cpp",
               "ActivityViewController::getActivityTasksWithActivityId", "getActivityTasks", quiet),
        elsewhere("home/ActivityViewController.cpp", "ActivityViewController::postdoTaskWithTaskId",
                  "doTask", "任务提交失败", "not driven here: the activity centre's task panel"),
        opening<HistoryActivityVC>("home/HistoryActivityVC.cpp",
                                   "HistoryActivityVC::loadHistoryData", "myHistoryActivitys",
                                   "获取历史活动失败", "历史记录"),
        silent("home/ShouYeViewController.cpp", "ShouYeViewController::postStartGetMySelfInfo",
               "myHome",
               "the home page's summary under the page: a refused one keeps the stored figures"),
        silent("home/ShouYeViewController.cpp", "ShouYeViewController::getInforForAnonymous",
               "home", "the visitor header's figures: an own-client load that shows no overlay"),
        opening<WenJuanViewController>("home/WenJuanViewController.cpp",
                                       "WenJuanViewController::sendList", "myLiveSurveys",
                                       "获取问卷失败", "问卷"),
        elsewhere("home/WenJuanViewController.cpp", "WenJuanViewController::sendList",
                  "myLivePCSurveys", "获取问卷失败",
                  "the same list request and reply handling as myLiveSurveys, driven above"),
        elsewhere("home/WenJuanViewController.cpp", "WenJuanViewController::sendList",
                  "myHistorySurveys", "获取问卷失败",
                  "the same list request and reply handling as myLiveSurveys, driven above"),
        openingQuestionnaire("QuestionnaireOpening::start", "isBasic", "资料检查失败"),
        withReply(openingQuestionnaire("QuestionnaireOpening::prepare", "createSurveySource",
                                       "打开问卷失败"),
                  "isBasic", {{"code", 1}, {"data", QJsonObject{{"code", 1}}}}),
        elsewhere("home/WenJuanViewController.cpp", "WenJuanViewController::sendLoginScanCode",
                  "qrLoginScan", "扫码登录失败", "not driven here: a scanned desktop code"),
        // ---- personal
        pressing("personal/AvatarVC.cpp", "AvatarVC::postUpHeadPicture", "updateAvatar",
                 "头像更换失败", "保存 of the avatar page"),
        pressing("personal/FeedViewController.cpp", "FeedViewController::btnClick", "feedback",
                 "反馈提交失败", "提交 of the feedback"),
        opening<GoldCoinsFromFriendsVC>("personal/GoldCoinsFromFriendsVC.cpp",
                                        "GoldCoinsFromFriendsVC::loadPage", "myInvitationReward",
                                        "获取邀请奖励失败", "好友贡献"),
        silent("personal/InviteFriendVC.cpp", "InviteFriendVC::postGetMyInvitation", "myInvitation",
               quiet),
        silent("personal/InvitedFriendsDetailVC.cpp", "InvitedFriendsDetailVC::loadPage",
               "myInviteeList", quiet),
        pressing("personal/ReplaceNickNameViewController.cpp",
                 "ReplaceNickNameViewController::postUpNickname", "updateNickname", "昵称修改失败",
                 "保存 of the nickname"),
        opening<SettingViewController>("personal/SettingViewController.cpp",
                                       "SettingViewController::postGetBasic", "getBasic",
                                       "获取账号信息失败", "设置"),
        opening<SiteAnnouncementVC>("personal/SiteAnnouncementVC.cpp",
                                    "SiteAnnouncementVC::loadPage", "getNews", "获取公告失败",
                                    "网站公告"),
        opening<persondetailViewController>("personal/persondetailViewController.cpp",
                                            "persondetailViewController::getBasic", "getBasic",
                                            "获取个人资料失败", "个人资料"),
        pressing("personal/ProfileSave.cpp", "ProfileSave::send", "updateBasic", "保存个人资料失败",
                 "保存 of the profile form opened from a questionnaire"),
        afterSaving(pressing("personal/ProfileSave.cpp", "ProfileSave::prepareQuestionnaire",
                             "createSurveySource", "打开问卷失败",
                             "保存 of the profile form opened from a questionnaire")),
        // ---- rewards
        opening<AccountViewController>("rewards/AccountViewController.cpp",
                                       "AccountViewController::loadPage", "myReward",
                                       "获取金币明细失败", "金币明细"),
        opening<DuihuanViewController>("rewards/DuihuanViewController.cpp",
                                       "DuihuanViewController::postNet", "getInfoForExchange",
                                       "获取兑换信息失败", "兑换信息"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the goods form"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the Q coin form"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the phone credit form"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the gift form"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the Alipay form"),
        pressing("rewards/ExchangeFormViewController.cpp", "ExchangeFormViewController::send",
                 "exchange", "兑换失败", "确认兑换 of the Alipay form with the ID card"),
        opening<JiangPingViewController>("rewards/JiangPingViewController.cpp",
                                         "JiangPingViewController::loadCatalogue", "getPrizeList",
                                         "获取奖品失败", "兑奖"),
        opening<JiangPingViewController>(
            "rewards/JiangPingViewController.cpp", "JiangPingViewController::loadHistory",
            "myExchangedHistory", "获取兑换记录失败", "兑奖",
            [](SendingProbes& t, ui::View*) {
                while (const auto alert = t.driver.topAlert()) // the catalogue's own outcome
                    t.driver.answerAlert(alert->buttons.value(0));
                if (auto prizes = std::dynamic_pointer_cast<JiangPingViewController>(t.screen))
                    prizes->segementHeader()->segementControl()->tapSegment(
                        TwoSegementHeader::RecordSegment);
            }),
        elsewhere("rewards/JiangPingViewController.cpp",
                  "JiangPingViewController::getInfoForExchange", "getInfoForExchange",
                  "获取兑换信息失败", "tests/rewards PrizeTab"),
        // ---- last: a log-in goes on loading the member's home in the background
        pressing("account/LoginViewController.cpp", "LoginViewController::postStart", "login",
                 "登录失败", "登录 of the log-in screen"),
        pressing("account/MemberLogIn.cpp", "askForSummary", "myHome", "获取会员信息失败",
                 "登录 of the log-in screen"),
    };
}

// The notices shown. One over the window takes every touch while it shows.
std::vector<kit::ProgressHUD*> shownNotices(const support::ScreenDriver& driver) {
    std::vector<kit::ProgressHUD*> shown;
    for (kit::ProgressHUD* hud : driver.findAll<kit::ProgressHUD>())
        if (hud->isShown())
            shown.push_back(hud);
    return shown;
}

// What the member reads on the screen: the front alert's title and text, and every notice shown.
QStringList shownTexts(const support::ScreenDriver& driver) {
    QStringList texts;
    if (const auto alert = driver.topAlert())
        texts << alert->title + QLatin1Char('\n') + alert->message;
    for (kit::ProgressHUD* hud : shownNotices(driver))
        texts << hud->labelText() + QLatin1Char('\n') + hud->detailsLabelText();
    return texts;
}

// Opens `row`'s screen and has it send its action, answered with `reply`: a screen that sends as
// it opens has the reply from the start; a control is pressed once its screen is ready, with no
// loading overlay and no notice of an earlier step over it, and the reply scripted then (what
// the screen scripts as it opens stays for the rest).
void openAndSend(SendingProbes& t, const Refusal& row, const sandbox::Reply& reply) {
    if (!row.press)
        t.sandbox().script(row.action, reply);
    int before = t.sandbox().requestCount(row.action);
    QPointer<ui::View> control = row.open(t);
    ASSERT_TRUE(control) << "the screen did not get ready";
    if (row.press) {
        ASSERT_TRUE(t.driver.waitUntil([&] {
            return HUDView::currentOverlay() == nullptr && shownNotices(t.driver).empty();
        })) << "covered; shown: "
            << shownTexts(t.driver).join(QLatin1String(" | ")).toStdString();
        before = t.sandbox().requestCount(row.action);
        t.sandbox().script(row.action, reply);
        row.press(t, control);
    }
    ASSERT_TRUE(t.driver.waitUntil([&] { return t.sandbox().requestCount(row.action) > before; }))
        << "not sent; shown: " << shownTexts(t.driver).join(QLatin1String(" | ")).toStdString();
}

// Refuses `row`'s action without "txt" and waits for the screen's words.
void refuseWithoutTxt(SendingProbes& t, const Refusal& row) {
    ASSERT_NO_FATAL_FAILURE(openAndSend(t, row, sandbox::Reply::json({{"code", 0}})));
    EXPECT_TRUE(t.driver.waitUntil([&] {
        return shownTexts(t.driver).join(QLatin1Char('\n')).contains(row.words);
    })) << "shown: "
        << shownTexts(t.driver).join(QLatin1String(" | ")).toStdString();
}

// A refusal without the server's "txt" tells the member what failed, at every send whose reply
// a member waits on: an alert or a notice with the screen's words, never an empty "警告".
TEST_F(SendingProbes, EveryRefusalWithoutTxtSaysWhatFailed) {
    for (const Refusal& row : refusals()) {
        if (!row.open)
            continue;
        SCOPED_TRACE(row.action.toStdString() + " of " + row.function);
        refuseWithoutTxt(*this, row);
        while (const auto alert = driver.topAlert())
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        // A notice over the window would take the next row's taps.
        EXPECT_TRUE(driver.waitUntil([&] { return shownTexts(driver).isEmpty(); }));
        startAgain();
    }
}

// Every key of the settings with what it holds (nothing for a key absent).
std::map<QString, std::optional<ns::DefaultsValue>> everyStoredKey() {
    std::map<QString, std::optional<ns::DefaultsValue>> values;
    for (const keys::StoredKey& key : keys::all())
        values[key.key] = store().objectForKey(key.key);
    return values;
}

// A reply that comes after the log-in its request was sent under has ended is no reply, at every
// send of the table that carries the member's token: the member sees no alert and no notice of
// it, and nothing is stored.
TEST_F(SendingProbes, AReplyAfterItsLogInEndedShowsAndStoresNothing) {
    int underLogIn = 0;
    for (const Refusal& row : refusals()) {
        // The account page's binding row (its request follows the platform's own log-in, a
        // step of its own) and the summary after a log-in, which follows the log-in row's own
        // reply, are not driven here (MemberHandOver.AReplyToALogInThatHasEndedStoresNothing
        // ends a log-in under the summary).
        const QLatin1String function(row.function);
        if (!row.open || function == QLatin1String("AccountDetailVC::postStartSns") ||
            function == QLatin1String("askForSummary"))
            continue;
        SCOPED_TRACE(row.action.toStdString() + " of " + row.function);
        sandbox::Reply held = sandbox::Reply::json(
            {{"code", 1}, {"txt", "回复"}, {"data", QJsonObject{{"token", "tok-next"}}}});
        held.gate = std::make_shared<sandbox::ReplyGate>();
        ASSERT_NO_FATAL_FAILURE(openAndSend(*this, row, held));
        support::AnsweredActions answered;
        // A request without the token (the log-in itself) belongs to no log-in.
        const bool carriesToken =
            !sandbox().requestsFor(row.action).constLast().parameter("token").isEmpty();
        if (carriesToken) {
            ++underLogIn;
            BaseViewController::forgetLogin();
            driver.settle();
        }
        const auto kept = everyStoredKey();
        const QStringList shown = shownTexts(driver);
        held.gate->open();
        ASSERT_TRUE(answered.waitFor(row.action));
        driver.settle();
        if (carriesToken) {
            // Nothing new shows (the loading overlay of the request may go).
            for (const QString& text : shownTexts(driver))
                EXPECT_TRUE(shown.contains(text))
                    << "shown after the log-in ended: " << text.toStdString();
            EXPECT_TRUE(everyStoredKey() == kept) << "a key was stored";
        }
        while (const auto alert = driver.topAlert())
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        startAgain();
    }
    EXPECT_GT(underLogIn, 10);
}

// The table of refusals holds every send call of src and every action src sends, read from the
// sources: a send added or moved, or an action added or gone, needs its row.
TEST(RefusalTable, HoldsEverySendOfTheSources) {
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    ASSERT_TRUE(src.exists());
    // The function that holds each send call, as "<file> <function>", once per call.
    QStringList sends;
    QSet<QString> actions;
    QString everything;
    static const QRegularExpression definition(QStringLiteral(R"(^[A-Za-z].*\()"));
    static const QRegularExpression name(QStringLiteral(R"(([A-Za-z_][\w:~]*)\()"));
    static const QRegularExpression sent(QStringLiteral(
        R"(RequestParams::(?:member|device|anonymous)\(\s*(?:QStringLiteral\()?\s*"(\w+)\"|)"
        R"(add\(\s*QStringLiteral\("action"\),\s*QStringLiteral\("(\w+)\"\))"));
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = src.relativeFilePath(path);
        if (file.startsWith(QLatin1String("net/")))
            continue; // the send call itself
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        everything += text;
        QString function;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (definition.match(line).hasMatch() && !line.trimmed().endsWith(QLatin1Char(';')) &&
                !line.startsWith(QLatin1String("namespace")) &&
                !line.startsWith(QLatin1String("using")))
                function = name.match(line).captured(1);
            if (line.contains(QLatin1String("PMHttpTool::send(")))
                sends << file + QLatin1Char(' ') + function;
        }
        for (auto found = sent.globalMatch(text); found.hasNext();) {
            const auto match = found.next();
            actions.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        }
    }
    ASSERT_FALSE(sends.isEmpty());
    QStringList rowSends;
    QSet<QString> rowActions;
    for (const Refusal& row : refusals()) {
        const QString site =
            QString::fromUtf8(row.file) + QLatin1Char(' ') + QString::fromUtf8(row.function);
        if (!rowSends.contains(site))
            rowSends << site;
        rowActions.insert(row.action);
        SCOPED_TRACE(row.action.toStdString() + " of " + row.function);
        EXPECT_TRUE(everything.contains(QLatin1Char('"') + row.action + QLatin1Char('"')))
            << "no such action in src";
        EXPECT_TRUE(row.open || row.why) << "a row neither driven nor explained";
    }
    sends.sort();
    rowSends.sort();
    EXPECT_EQ(sends.join(QLatin1Char('\n')).toStdString(),
              rowSends.join(QLatin1Char('\n')).toStdString())
        << "every send call of src has its rows, each function once";
    for (const QString& action : actions)
        EXPECT_TRUE(rowActions.contains(action)) << action.toStdString() << " has no row";
}

} // namespace
