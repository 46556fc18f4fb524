#include "app/PMTabBarController.h"

#include "common/screens/ScreenRoutes.h"
#include "common/screens/TabFirstScreen.h"
#include "common/widgets/AppColors.h"
#include "home/ShouYeViewController.h"
#include "home/WenJuanViewController.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/PersonViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "rewards/JiangPingViewController.h"

namespace {
const QString kPresentNewView = QStringLiteral("PresentNewView");
} // namespace

PMTabBarController::PMTabBarController() {
    // The custom bar must stand before the first tab adds its button.
    view();
    addOneChildVc(std::make_shared<ShouYeViewController>(), QStringLiteral("首页"),
                  QStringLiteral("icon_tab_home"), QStringLiteral("icon_tab_selected_home"));
    addOneChildVc(std::make_shared<JiangPingViewController>(), QStringLiteral("兑奖"),
                  QStringLiteral("icon_tab_Exchange"),
                  QStringLiteral("icon_tab_selected_Exchange"));
    addOneChildVc(std::make_shared<WenJuanViewController>(), QStringLiteral("问卷"),
                  QStringLiteral("icon_tab_Survey"), QStringLiteral("icon_tab_selected_Survey"));
    addOneChildVc(std::make_shared<PersonViewController>(), QStringLiteral("我的"),
                  QStringLiteral("icon_tab_Profile"), QStringLiteral("icon_tab_selected_Profile"));
}

PMTabBarController::~PMTabBarController() {
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

void PMTabBarController::loadView() {
    ui::TabBarController::loadView();
    ns::NotificationCenter::defaultCenter().addObserver(
        this, kPresentNewView, [this](const ns::Notification& n) { PresentNewView(n); });
    // The pages the tabs hold belong to the member who loaded them. When that log-in ends they
    // wait for the next member: the same member back (the log-in-failure alert's log-in) keeps
    // its place in every tab; another member, or a visitor who stays one, finds every tab at its
    // first screen. A member is known by "HostId", which every log-in stores with its token,
    // before its screens close.
    auto& store = ns::UserDefaults::standardUserDefaults();
    tabsMember_ = store.stringForKey(keys::HostId);
    store.addObserver(this, keys::HostId,
                      [this](const std::optional<ns::DefaultsValue>&,
                             const std::optional<ns::DefaultsValue>& after) {
                          if (after && !loggedOut_)
                              tabsMember_ = ns::UserDefaults::standardUserDefaults().stringForKey(
                                  keys::HostId);
                      });
    store.addObserver(this, keys::token,
                      [this](const std::optional<ns::DefaultsValue>& before,
                             const std::optional<ns::DefaultsValue>& after) {
                          if (!before || after || loggedOut_)
                              return;
                          loggedOut_ = true;
                          // On the next turn: the screen that ended the log-in may be
                          // presenting the log-in screen right now. Without one, the visitor
                          // sees the tabs at once.
                          ns::Dispatch::main(this, [this] {
                              if (loggedOut_ && !presentedViewController())
                                  settleTabsAfterLogOut();
                          });
                      });
}

void PMTabBarController::settleTabsAfterLogOut() {
    loggedOut_ = false;
    const auto member = ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId);
    const bool sameMember = Config::token() && member && tabsMember_ == member;
    tabsMember_ = member;
    if (!sameMember)
        popEveryTabToItsFirstScreen();
}

void PMTabBarController::popEveryTabToItsFirstScreen() {
    for (const auto& tab : viewControllers()) {
        auto* nav = dynamic_cast<ui::NavigationController*>(tab.get());
        if (!nav)
            continue;
        nav->popToRootViewControllerAnimated(false);
        if (auto* first = dynamic_cast<TabFirstScreen*>(nav->topViewController().get()))
            first->startOverForNextMember();
    }
}

void PMTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    // Only the custom bar is seen and touched: the platform's bar makes no buttons of its own.
    tabBar()->setMakesItemButtons(false);
    auto* bar = new SCTabBar;
    bar->setFrame(tabBar()->bounds());
    bar->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                             ui::AutoresizingMask::FlexibleHeight);
    tabBar()->addSubview(bar);
    customTabBar_ = bar;
    tabBar()->setClipsToBounds(true);
    bar->setDelegate(this);
}

void PMTabBarController::viewWillAppear(bool animated) {
    // Back from the log-in screen that followed the end of a log-in: whose pages are these now?
    if (loggedOut_)
        settleTabsAfterLogOut();
    ui::TabBarController::viewWillAppear(animated);
}

void PMTabBarController::addOneChildVc(const std::shared_ptr<ui::ViewController>& childVc,
                                       const QString& title, const QString& imageName,
                                       const QString& selectedImageName) {
    childVc->setTitle(title);
    childVc->tabBarItem()->setImage(ui::Image::imageNamed(imageName));
    childVc->tabBarItem()->setSelectedImage(ui::Image::imageNamed(selectedImageName));

    auto nav = std::make_shared<ui::NavigationController>(childVc);
    ui::NavigationBar* bar = nav->navigationBar();
    bar->setBarTintColor(AppColors::red);
    bar->setBackgroundColor(AppColors::red);
    bar->setTranslucent(false);
    bar->setBarStyle(ui::BarStyle::Black);
    auto& app = ui::Application::sharedApplication();
    app.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    app.setNeedsStatusBarAppearanceUpdate();
    // The button copies the tab's title and images now: the screen may retitle itself once its
    // view loads (the home page calls itself "朗卡"), and its tab keeps the name given here.
    if (customTabBar_)
        customTabBar_->addTabBarButton(childVc->tabBarItem());
    addChildViewController(nav);
}

void PMTabBarController::setSelectedIndex(int index) {
    ui::TabBarController::setSelectedIndex(index);
    if (customTabBar_)
        customTabBar_->setClickedIndex(index);
}

void PMTabBarController::tabBarSelectedButtonfromTo(SCTabBar*, int, int to) {
    if ((to == Surveys || to == Me) && !Config::token()) {
        auto login = ScreenRoutes::makeLoginViewController();
        login->setTitle(QStringLiteral("登录"));
        auto nav = std::make_shared<ui::NavigationController>(login);
        nav->navigationBar()->setTranslucent(false);
        presentViewController(nav, true);
        return;
    }
    setSelectedIndex(to);
}

void PMTabBarController::PresentNewView(const ns::Notification& notification) {
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString destination = notification.object.toString();
    if (destination == QString::number(3))
        setSelectedIndex(Prizes);
    else if (destination == QStringLiteral("ShowSurvey"))
        setSelectedIndex(Surveys);
    else if (destination == QStringLiteral("BackToHome"))
        setSelectedIndex(Home);
}
