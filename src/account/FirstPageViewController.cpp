/*
 * Builds the start page and routes its three ways in. Sign-up and password log-in push screens on
 * the page's navigation controller. The QQ, WeChat and Weibo buttons start the social log-in flow,
 * which is built once as a member. The flow drives this screen through three callbacks: show the
 * HUD, hide it, and produce a log-in road whose close step makes a new tab shell the root.
 * Warnings come back through showWarning, whose alert tag decides whether confirming pops to the
 * root. The page hides the navigation bar while it shows and brings the bar back as it leaves.
 */
#include "account/FirstPageViewController.h"

#include "account/LoginViewController.h"
#include "account/RequestPhoneAuthVC.h"
#include "account/SignUpSteps.h"
#include "account/SnsPlatformCode.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/NoHighLightedButton.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr ui::Color kBarTint = ui::Color::rgb(204, 0, 0);
constexpr double kIconSide = 90;
constexpr double kIconTop = 90;
constexpr double kButtonHeight = 44;
constexpr double kButtonRadius = 4;
constexpr double kPlatformWidth = 40;
constexpr double kPlatformHeight = 39;
constexpr double kPlatformBottomGap = 80;

} // namespace

// The road is built fresh each time the flow asks for it. Its close runs after the log-in summary,
// and its warnings go to showWarning with the server's code.
SocialLoginFlow FirstPageViewController::makeSocialLogin() {
    return SocialLoginFlow(
        this, SocialLoginFlow::Variant::StartPage,
        {[this] { AppearMBHUD1(); }, [this] { MissMBHUD1(); },
         [this] {
             return MemberLogIn::Road{
                 .loginRecord = QStringLiteral("loginBySNS"),
                 .closes = MemberLogIn::Road::Close::AfterSummary,
                 .close = [this] { ToNextViewControll(); },
                 .warn = [this](const QString& text,
                                std::optional<int> code) { showWarning(text, code); }};
         }});
}

void FirstPageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double W = screen.width();
    view()->setBackgroundColor(ui::Color::whiteColor());

    // The icon is centred horizontally: on a 375-point screen its x is (375 - 90) / 2 = 142.5.
    auto* icon = new ui::ImageView({(W - kIconSide) / 2, kIconTop, kIconSide, kIconSide});
    icon->setImage(ui::Image::imageNamed(QStringLiteral("AppIcon")));
    icon->setCornerRadius(16);
    icon->setClipsToBounds(true);
    view()->addSubview(icon);
    iconImageView_ = icon;

    auto* slogan = new ui::Label({0, icon->frame().maxY() + 15, W, 20});
    slogan->setText(QStringLiteral("答问卷，赚金币，换好礼"));
    slogan->setTextColor(ui::Color::grayColor());
    slogan->setFont(ui::Font::systemFontOfSize(15));
    slogan->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(slogan);

    // Each element is placed below the previous one's maxY, so moving the icon or the slogan moves
    // both buttons with it.
    auto* regis = new ui::Button({30, slogan->frame().maxY() + 60, W - 60, kButtonHeight});
    regis->setTitle(QStringLiteral("注册"));
    regis->setTitleColor(ui::Color::whiteColor());
    regis->setBackgroundColor(AppColors::red);
    regis->setCornerRadius(kButtonRadius);
    regis->setClipsToBounds(true);
    regis->addTarget([this] { Register(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(regis);
    regisButton_ = regis;

    auto* login = new ui::Button({30, regis->frame().maxY() + 15, W - 60, kButtonHeight});
    login->setTitle(QStringLiteral("登录"));
    login->setTitleColor(AppColors::red);
    login->setBorderColor(AppColors::red);
    login->setBorderWidth(1);
    login->setCornerRadius(kButtonRadius);
    login->addTarget([this] { Login(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(login);

    // The third-party row is anchored to the screen's bottom, not to the buttons above. On a
    // 667-point screen it sits at y = 587, with its caption 30 points higher at 557.
    const double platformY = screen.height() - kPlatformBottomGap;
    auto* caption = new ui::Label({0, platformY - 30, W, 15});
    caption->setText(QStringLiteral("第三方登录方式"));
    caption->setTextColor(ui::Color::grayColor());
    caption->setFont(ui::Font::systemFontOfSize(13));
    caption->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(caption);

    struct PlatformButton {
        double x;
        const char* image;
        const char* objectName;
        void (FirstPageViewController::*action)();
        svc::SocialClient::App app;
        QPointer<ui::Button> FirstPageViewController::*outlet;
    };
    // Each entry ties a button's x, image, object name, action and app to the member it is stored
    // in. The x values place the 40-wide buttons 30 points apart, and the row is symmetric around
    // the centre, spanning W/2 - 90 to W/2 + 90.
    const PlatformButton buttons[] = {
        {W / 2 - 90, "qq", "qqButton", &FirstPageViewController::onClickedQQ,
         svc::SocialClient::App::QQ, &FirstPageViewController::qqButton_},
        {W / 2 - 20, "weixin", "wxButton", &FirstPageViewController::onClickedWeChat,
         svc::SocialClient::App::WeChat, &FirstPageViewController::wxButton_},
        {W / 2 + 50, "weibo", "weiboButton", &FirstPageViewController::onClickedSina,
         svc::SocialClient::App::Weibo, &FirstPageViewController::weiboButton_},
    };
    // The presence of the apps is the social client's, as the application read it at start-up.
    const auto& social = svc::SocialClient::shared();
    for (const auto& b : buttons) {
        auto* button = new NoHighLightedButton({b.x, platformY, kPlatformWidth, kPlatformHeight});
        button->setBackgroundImage(ui::Image::imageNamed(QString::fromLatin1(b.image)));
        button->setObjectName(QString::fromLatin1(b.objectName));
        // The action is captured as a member-function pointer and is called on this screen when
        // the button is tapped.
        button->addTarget([this, action = b.action] { (this->*action)(); },
                          ui::ControlEvent::TouchUpInside);
        // A button whose app is missing is hidden rather than left out, so its outlet is still set
        // and the other buttons keep their positions.
        button->setHidden(!social.isInstalled(b.app));
        view()->addSubview(button);
        // Stores the new button through the entry's member pointer, which fills qqButton_,
        // wxButton_ or weiboButton_.
        this->*b.outlet = button;
    }
}

void FirstPageViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) {
        nav->navigationBar()->setTintColor(kBarTint);
        // The screens pushed from here lay out below the bar, as under the log-in gate's.
        nav->navigationBar()->setTranslucent(false);
        // The bar is hidden without animation, so it is never seen while this page appears.
        nav->setNavigationBarHidden(true, false);
    }
}

void FirstPageViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The bar comes back for the next screen, animated along with the transition.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void FirstPageViewController::Register() {
    auto screen = std::make_shared<RequestPhoneAuthVC>();
    screen->setTitle(QStringLiteral("注册"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void FirstPageViewController::Login() {
    auto screen = std::make_shared<LoginViewController>();
    screen->setTitle(QStringLiteral("直接登录"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

// All three social buttons go through the same flow and differ only in the platform code they
// pass.
void FirstPageViewController::onClickedQQ() {
    socialLogin.start(SnsPlatformCode::QQNumber);
}

void FirstPageViewController::onClickedWeChat() {
    socialLogin.start(SnsPlatformCode::WeChatNumber);
}

void FirstPageViewController::onClickedSina() {
    socialLogin.start(SnsPlatformCode::WeiboNumber);
}

// The HUD carries ProgressTag so that MissMBHUD1 can find it again.
void FirstPageViewController::AppearMBHUD1() {
    auto* hud = kit::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setTag(ProgressTag);
    hud->setLabelText(QStringLiteral("正在登录中..."));
}

void FirstPageViewController::MissMBHUD1() {
    // Removes every view with the tag, one at a time, so HUDs stacked by repeated starts are all
    // cleared.
    while (ui::View* progress = view()->viewWithTag(ProgressTag))
        progress->removeFromSuperview();
}

void FirstPageViewController::ToNextViewControll() {
    ui::NavigationController* nav = navigationController();
    // The tab shell is installed from the navigation controller's view when there is one,
    // otherwise from this screen's own view.
    SignUpSteps::showTabShellAsRoot(nav ? nav->view() : view());
}

void FirstPageViewController::showWarning(const QString& text, std::optional<int> code) {
    // Only code -1 gets the pop-to-root tag. No code, or any other code, gives tag 0, and that
    // alert only closes.
    showAlert(QStringLiteral("警告"), text, {QStringLiteral("确认")},
              code == -1 ? PopToRootAlertTag : 0);
}

void FirstPageViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                            int buttonIndex) {
    // Only the first button of an alert with the pop-to-root tag does anything.
    if (buttonIndex == 0 && alertView->tag() == PopToRootAlertTag) {
        if (auto* nav = navigationController())
            nav->popToRootViewControllerAnimated(true);
    }
}
