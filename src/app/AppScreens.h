#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// The screens the start-up chooses between, and the registration of the screen routes.
namespace AppScreens {

// Registers the maker of every screen route (`ScreenRoutes`): the screens that shared code and
// the feature areas open without including them.
void registerAll();
// Only the routes between the feature areas (the binding screen, the profile form, the tab
// shell, ...), leaving the log-in, sign-up, start page and account page routes as they are.
void registerAreaRoutes();

// The first-launch guide shown for a new version.
std::shared_ptr<ui::ViewController> makeGuide();
// The four-tab shell.
std::shared_ptr<ui::ViewController> makeTabShell();

} // namespace AppScreens
