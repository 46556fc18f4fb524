#include "app/AppScreens.h"

#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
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
}

std::shared_ptr<ui::ViewController> makeGuide() {
    auto guide = std::make_shared<ui::ViewController>();
    guide->setTitle(QStringLiteral("引导"));
    return guide;
}

std::shared_ptr<ui::ViewController> makeTabShell() {
    auto shell = std::make_shared<ui::ViewController>();
    shell->setTitle(QStringLiteral("首页"));
    return shell;
}

} // namespace AppScreens
