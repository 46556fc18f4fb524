#include "app/AppScreens.h"

#include "account/AccountDetailVC.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/LeadViewController.h"
#include "app/PMTabBarController.h"
#include "common/ScreenRoutes.h"
#include "platform/ui/ViewController.h"

namespace AppScreens {

void registerAll() {
    ScreenRoutes::setLoginViewControllerMaker(
        [] { return std::make_shared<LoginViewController>(); });
    ScreenRoutes::setRegisterViewControllerMaker([] {
        auto screen = std::make_shared<RegisterViewController>();
        screen->IsRootVC = true;
        return screen;
    });
    ScreenRoutes::setAccountDetailViewControllerMaker(
        [] { return std::make_shared<AccountDetailVC>(); });
}

std::shared_ptr<ui::ViewController> makeGuide() {
    return std::make_shared<LeadViewController>();
}

std::shared_ptr<ui::ViewController> makeTabShell() {
    return std::make_shared<PMTabBarController>();
}

} // namespace AppScreens
