/*
 * Runs the password log-in screen and its links. The layout puts the account and password rows,
 * the log-in button and the register and forgotten-password links into the scroll view, and pins
 * the third-party panel near the screen's bottom. A tap on log-in checks the account and password
 * on the device, then sends "login". A reply that logs in stores the account and passes the member
 * data to MemberLogIn::complete, along with a road whose close step runs ToMainTabController once.
 * The social buttons start the shared flow through the same logInRoad. A warning with code -1 gets
 * an alert that pops to the root.
 */
#include "account/LoginViewController.h"

#include "account/MemberLogIn.h"
#include "account/RegisterViewController.h"
#include "account/SignUpSteps.h"
#include "account/SnsPlatformCode.h"
#include "common/records/NSStringPredicate.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/NSStringExtension.h"
#include "common/widgets/NoHighLightedButton.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Tracker.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <utility>

namespace {

constexpr double kRowHeight = 55;
constexpr double kRowGap = 15;
constexpr double kHintHeight = 15;
constexpr double kButtonRadius = 5;
constexpr double kLinkHeight = 30;
constexpr double kPanelHeight = 120;
constexpr double kPanelBottomGap = 184; // the panel starts this far above the screen's bottom
constexpr double kPlatformButtonWidth = 40;
constexpr double kPlatformButtonHeight = 39;
constexpr double kPlatformButtonTop = 35;
constexpr int kPasswordMaxLength = 12;
constexpr int kPasswordMinLength = 6;

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

void showPlainAlert(const QString& title, const QString& message, ui::AlertViewDelegate* delegate) {
    auto* alert = new ui::AlertView(title, message, delegate, QStringLiteral("确认"));
    alert->show();
}

} // namespace

// ---- Layout --------------------------------------------------------------------------------

void LoginViewController::loadView() {
    // The base creates the scroll view here; both setup steps add their views into it, so they
    // must come after this call.
    BaseScrollViewController::loadView();
    view()->setBackgroundColor(AppColors::band);
    scrollView()->setBackgroundColor(AppColors::band);
    setupTopView();
    setupDownView();
}

void LoginViewController::viewDidLoad() {
    BaseScrollViewController::viewDidLoad();
    view()->addTapGestureRecognizer([this] { tapClick(); });
}

void LoginViewController::viewWillAppear(bool animated) {
    BaseScrollViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) {
        nav->navigationBar()->setTintColor(AppColors::red);
        nav->setNavigationBarHidden(false, animated);
    }
}

void LoginViewController::setupTopView() {
    const double W = ui::Screen::mainScreen().bounds().width();
    ui::View* content = scrollView();

    // Rows stack from the top with 15-point gaps: the account row starts at 15 and ends at 70, so
    // the password row starts at 85.
    auto* accountRow = new CommenInputView({0, kRowGap, W, kRowHeight});
    accountRow->setPlaceHolder(QStringLiteral("柯梵社账号/手机号码/邮箱"));
    PhoneTextField_ = accountRow->textField();
    // A remembered account fills the field only when it is stored and not empty.
    if (auto account = store().stringForKey(keys::AvailableAccount); account && !account->isEmpty())
        PhoneTextField_->setText(*account);
    content->addSubview(accountRow);

    auto* passwordRow =
        new CommenInputView({0, accountRow->frame().maxY() + kRowGap, W, kRowHeight});
    passwordRow->setPlaceHolder(QStringLiteral("密码"));
    PassWordTextField_ = passwordRow->textField();
    PassWordTextField_->setSecureTextEntry(true);
    // Only the password field reports edits, so it is the only field cut to length while typing.
    PassWordTextField_->addTarget([this] { textFieldDidChange(PassWordTextField_); },
                                  ui::ControlEvent::EditingChanged);
    content->addSubview(passwordRow);

    auto* hint = new ui::Label({0, passwordRow->frame().maxY() + 10, W, kHintHeight});
    hint->setText(QStringLiteral("柯梵社会员账户可以直接登录"));
    hint->setTextColor(ui::Color::lightGrayColor());
    hint->setFont(ui::Font::systemFontOfSize(11));
    hint->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(hint);

    auto* login = new ui::Button({15, hint->frame().maxY() + 10, W - 30, kRowHeight});
    login->setBackgroundColor(AppColors::red);
    login->setTitle(QStringLiteral("登录"));
    login->setTitleColor(ui::Color::whiteColor());
    login->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
    login->setCornerRadius(kButtonRadius);
    login->setClipsToBounds(true);
    login->addTarget([this] { LoginButtonClick(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(login);
    LoginButton = login;

    const double linkY = login->frame().maxY() + kRowGap;
    auto* toRegister = new ui::Button({15, linkY, W / 2 - 50, kLinkHeight});
    toRegister->setTitle(QStringLiteral("马上注册"));
    toRegister->setTitleColor(AppColors::red);
    toRegister->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    toRegister->setCornerRadius(3);
    toRegister->setClipsToBounds(true);
    toRegister->setBorderColor(AppColors::red);
    toRegister->setBorderWidth(0.5);
    toRegister->addTarget([this] { onClickedToRegister(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(toRegister);
    toRegisterBtn = toRegister;

    auto* forget = new ui::Button({W - 80, linkY, 70, kLinkHeight});
    forget->setTitle(QStringLiteral("忘记密码？"));
    forget->setTitleColor(AppColors::red);
    forget->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    forget->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    forget->addTarget([this] { ForgetButtonClick(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(forget);
    ForgetButton = forget;
}

void LoginViewController::setupDownView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double W = screen.width();

    // The panel's position ignores the rows above it. On a 667-point screen it runs from 667 - 184
    // = 483 down to 603.
    auto* panel = new ui::View({0, screen.height() - kPanelBottomGap, W, kPanelHeight});
    panel->setBackgroundColor(AppColors::band);
    scrollView()->addSubview(panel);

    auto* line = new ui::View({15, 0, W - 30, 0.8});
    line->setBackgroundColor(AppColors::hairLine);
    // The hairline is centred on the 15-point caption's middle. The caption, added afterwards with
    // the band colour as its background, covers the middle of the line.
    line->setCenter({line->center().x, 7.5});
    panel->addSubview(line);

    auto* caption = new ui::Label({(W - 120) / 2, 0, 120, 15});
    caption->setText(QStringLiteral("第三方登录方式"));
    caption->setTextColor(ui::Color::blackColor());
    caption->setFont(ui::Font::systemFontOfSize(13));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setBackgroundColor(AppColors::band);
    panel->addSubview(caption);

    struct PlatformButton {
        double x;
        const char* image;
        const char* objectName;
        void (LoginViewController::*action)();
    };
    // Listed in a different order from the start page's, but the x values still put QQ on the
    // left, WeChat in the centre and Weibo on the right.
    const PlatformButton buttons[] = {
        {W / 2 - 20, "weixin", "weChatButton", &LoginViewController::onClickedWeChat},
        {W / 2 - 90, "qq", "qqButton", &LoginViewController::onClickedQQ},
        {W / 2 + 50, "weibo", "sinaButton", &LoginViewController::onClickedSina},
    };
    for (const auto& b : buttons) {
        auto* button = new NoHighLightedButton(
            {b.x, kPlatformButtonTop, kPlatformButtonWidth, kPlatformButtonHeight});
        button->setBackgroundImage(ui::Image::imageNamed(QString::fromLatin1(b.image)));
        button->setObjectName(QString::fromLatin1(b.objectName));
        button->addTarget([this, action = b.action] { (this->*action)(); },
                          ui::ControlEvent::TouchUpInside);
        panel->addSubview(button);
    }
}

// ---- Password log-in ----------------------------------------------------------------------

void LoginViewController::textFieldDidChange(ui::TextField* textField) {
    // Typing past 12 characters cuts the text back to 12; text of 12 or fewer characters is left
    // as it is.
    if (textField && textField == PassWordTextField_ &&
        textField->text().size() > kPasswordMaxLength)
        textField->setText(NSStringExtension::cutToLength(textField->text(), kPasswordMaxLength));
}

void LoginViewController::LoginButtonClick() {
    // A tap while a log-in request is out is dropped.
    if (loginTap_.busy())
        return; // "login" is under way
    const QString account = PhoneTextField_->text();
    const QString trimmed = RequestJiaMi::getTrimText(account);
    if (trimmed.isEmpty()) {
        showPlainAlert(QStringLiteral("提示"), QStringLiteral("请输入手机号码或邮箱"), this);
        return;
    }
    // An "@" in the raw text picks the e-mail rule, otherwise the mobile rule is used; both rules
    // judge the trimmed text.
    const bool accountValid = account.contains(u'@') ? NSStringPredicate::isValidateEmail(trimmed)
                                                     : NSStringPredicate::isValidateMobile(trimmed);
    if (!accountValid) {
        showPlainAlert(QStringLiteral("提示"), QStringLiteral("账号格式错误"), this);
        return;
    }
    // The trimmed password must be at least 6 characters long. Five characters, or only spaces,
    // brings up the alert and puts focus on the field.
    if (RequestJiaMi::getTrimText(PassWordTextField_->text()).size() >= kPasswordMinLength) {
        postStart();
    } else {
        showPlainAlert(QStringLiteral("提示"), QStringLiteral("请输入密码"), this);
        PassWordTextField_->becomeFirstResponder();
    }
}

void LoginViewController::postStart() {
    // Closes the keyboard before the HUD covers the screen.
    view()->endEditing(true);
    appearHUDWithTitle(QStringLiteral("登录中"));
    // Sent as typed: the check above judged the trimmed texts only.
    const QString account = PhoneTextField_->text();
    const QString password = PassWordTextField_->text();
    // Strong: a log-in that succeeds stores the member's keys even when the screen closed.
    auto self = sharedAs<LoginViewController>();
    // The request is tied to loginTap_, which the tap check above consults. Transport failures
    // show a notice, and the settled handler hides the HUD.
    PMHttpTool::send(
        PMHttpTool::Owner::held(self, loginTap_), PMHttpTool::Road::Quiet,
        RequestParams::device(QStringLiteral("login"))
            .add(QStringLiteral("account"), account)
            .add(QStringLiteral("password"), password),
        {.success =
             [self, account](const ServerReply& reply) {
                 // A success without the member's data (and its token) is no log-in.
                 if (!MemberLogIn::logsIn(reply)) {
                     // A reply that does not log in ends here with a warning, and nothing is
                     // stored.
                     self->showWarning(reply.refusalText(QStringLiteral("登录失败")));
                     return;
                 }
                 const QJsonObject data = reply.dataObject();
                 const QString trimmed = RequestJiaMi::getTrimText(account);
                 svc::Tracker::shared().addUser(
                     ns::Json::text(data.value(QStringLiteral("member_id"))));
                 // The account is stored as typed, twice: once as the remembered account, and once
                 // under email or phoneNum, with the key chosen by the e-mail rule on the trimmed
                 // text.
                 store().setObject(account, keys::AvailableAccount);
                 store().setObject(account, NSStringPredicate::isValidateEmail(trimmed)
                                                ? keys::email
                                                : keys::phoneNum);
                 // Holding the guard keeps later taps from sending anything while the screen
                 // closes.
                 self->loginTap_.hold(); // the screen closes: nothing more is sent from it
                 // The log-in record is loginPhoneNum when the trimmed account passes the mobile
                 // rule, otherwise loginEmail. Here the screen closes before the summary, unlike
                 // the social road.
                 MemberLogIn::complete(self, data,
                                       self->logInRoad(NSStringPredicate::isValidateMobile(trimmed)
                                                           ? QStringLiteral("loginPhoneNum")
                                                           : QStringLiteral("loginEmail"),
                                                       MemberLogIn::Road::Close::BeforeSummary));
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .settled = [self] { self->hideHUD(); }});
}

// The road's close and warn steps call back into this screen; the caller chooses the record name
// and whether the close comes before or after the summary.
MemberLogIn::Road LoginViewController::logInRoad(const QString& loginRecord,
                                                 MemberLogIn::Road::Close closes) {
    return {
        .loginRecord = loginRecord,
        .closes = closes,
        .close = [this] { ToMainTabController(); },
        .warn = [this](const QString& text, std::optional<int> code) { showWarning(text, code); }};
}

void LoginViewController::ToMainTabController() {
    view()->endEditing(true);
    // std::exchange sets closed_ and returns its old value, so only the first call closes the
    // chain; any later call returns here.
    if (std::exchange(closed_, true))
        return;
    // Presented over the tab shell, the screen closes; pushed on the start page there is no
    // shell under it, so a new one becomes the root, as after the start page's own log-ins.
    SignUpSteps::closeChain(this);
}

// ---- Closing, links and alerts ------------------------------------------------------------

void LoginViewController::onClickedLeftBack() {
    ui::NavigationController* nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    // When this screen is the first in its own navigation controller it was presented, so the
    // whole controller is dismissed; otherwise it was pushed and is popped.
    if (!stack.empty() && stack.front().get() == this)
        nav->dismissViewControllerAnimated(true);
    else
        nav->popViewControllerAnimated(true);
}

void LoginViewController::onClickedToRegister() {
    view()->endEditing(true);
    auto screen = std::make_shared<RegisterViewController>();
    // Both links push the same screen and tell it apart with IsForgerPW: false for sign-up, true
    // for a forgotten password.
    screen->IsRootVC = false;
    screen->IsForgerPW = false;
    screen->setTitle(QStringLiteral("注册"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void LoginViewController::ForgetButtonClick() {
    view()->endEditing(true);
    auto screen = std::make_shared<RegisterViewController>();
    screen->IsRootVC = false;
    screen->IsForgerPW = true;
    screen->setTitle(QStringLiteral("忘记密码"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void LoginViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    // Every other alert only closes, the log-in-failure alert (tag 99) included: this screen is
    // the log-in screen already.
    if (buttonIndex == 0 && alertView->tag() == PopToRootAlertTag) {
        if (auto* nav = navigationController())
            nav->popToRootViewControllerAnimated(true);
    }
}

void LoginViewController::showWarning(const QString& text, std::optional<int> code) {
    // Only code -1 gets the pop-to-root tag; any other code, or none, gives tag 0.
    showAlert(QStringLiteral("警告"), text, {QStringLiteral("确认")},
              code == -1 ? PopToRootAlertTag : 0);
}

// ---- Social log-in ------------------------------------------------------------------------

SocialLoginFlow LoginViewController::makeSocialLogin() {
    // The social flow's HUD has an empty title, unlike the password log-in's "登录中". Its road
    // closes after the summary.
    return SocialLoginFlow(this, SocialLoginFlow::Variant::LoginScreen,
                           {[this] { appearHUDWithTitle(QString()); }, [this] { hideHUD(); },
                            [this] {
                                return logInRoad(QStringLiteral("loginBySNS"),
                                                 MemberLogIn::Road::Close::AfterSummary);
                            }});
}

void LoginViewController::onClickedQQ() {
    // All three social buttons share the same flow and differ only in the platform code they pass.
    socialLogin.start(SnsPlatformCode::QQNumber);
}

void LoginViewController::onClickedWeChat() {
    socialLogin.start(SnsPlatformCode::WeChatNumber);
}

void LoginViewController::onClickedSina() {
    socialLogin.start(SnsPlatformCode::WeiboNumber);
}
