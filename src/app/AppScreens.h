#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// The screens the start-up chooses between, and the registration of the screens that shared
// code opens (log-in, sign-up) with their feature areas.
namespace AppScreens {

// Registers the log-in and sign-up makers of the account area with the shared screen routes.
void registerAll();

// The first-launch guide shown for a new version.
std::shared_ptr<ui::ViewController> makeGuide();
// The four-tab shell.
std::shared_ptr<ui::ViewController> makeTabShell();

} // namespace AppScreens
