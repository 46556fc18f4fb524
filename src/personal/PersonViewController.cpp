#include "personal/PersonViewController.h"

#include "common/AppColors.h"
#include "common/ScreenRoutes.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PersonViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().bounds().width();
    auto* account = new ui::Button({15, 30, W - 30, 50});
    account->setTitle(QStringLiteral("个人中心"));
    account->setTitleColor(ui::Color::whiteColor());
    account->setBackgroundColor(AppColors::red);
    account->setCornerRadius(5);
    account->addTarget([this] { openAccountPage(); }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(account);
}

void PersonViewController::openAccountPage() {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto page = ScreenRoutes::makeAccountDetailViewController();
    page->setTitle(QStringLiteral("个人中心"));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}
