#include "app/AppScreens.h"

#include "app/LeadViewController.h"
#include "app/PMTabBarController.h"
#include "common/ScreenRoutes.h"
#include "platform/ui/ViewController.h"

namespace AppScreens {

void registerAll() {}

std::shared_ptr<ui::ViewController> makeGuide() {
    return std::make_shared<LeadViewController>();
}

std::shared_ptr<ui::ViewController> makeTabShell() {
    return std::make_shared<PMTabBarController>();
}

} // namespace AppScreens
