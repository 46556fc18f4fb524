#include "app/AppScreens.h"

#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "common/ScreenRoutes.h"
#include "platform/ui/ViewController.h"

namespace AppScreens {

namespace {
// Minimal screens until the guide and the tab shell exist.
class GuideScreen : public ui::ViewController {};
class TabShellScreen : public ui::ViewController {};
} // namespace

void registerAll() {
    ScreenRoutes::setLoginViewControllerMaker(
        [] { return std::make_shared<LoginViewController>(); });
    ScreenRoutes::setRegisterViewControllerMaker([] {
        auto screen = std::make_shared<RegisterViewController>();
        screen->IsRootVC = true;
        return screen;
    });
}

std::shared_ptr<ui::ViewController> makeGuide() { return std::make_shared<GuideScreen>(); }

std::shared_ptr<ui::ViewController> makeTabShell() { return std::make_shared<TabShellScreen>(); }

} // namespace AppScreens
