#include "app/AppScreens.h"

#include "common/ScreenRoutes.h"
#include "platform/ui/ViewController.h"

namespace AppScreens {

void registerAll() {}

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
