#include "app/AppScreens.h"

#include "common/ScreenRoutes.h"
#include "platform/ui/ViewController.h"

namespace AppScreens {

namespace {
// Minimal screens until the guide and the tab shell exist.
class GuideScreen : public ui::ViewController {};
class TabShellScreen : public ui::ViewController {};
} // namespace

void registerAll() {}

std::shared_ptr<ui::ViewController> makeGuide() { return std::make_shared<GuideScreen>(); }

std::shared_ptr<ui::ViewController> makeTabShell() { return std::make_shared<TabShellScreen>(); }

} // namespace AppScreens
