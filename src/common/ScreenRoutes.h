#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

// Screens that shared code opens but that live in a feature area above it: the feature area
// registers their makers at start-up. Until one is registered, a plain titled stand-in opens.
namespace ScreenRoutes {

using Maker = std::function<std::shared_ptr<ui::ViewController>()>;

// The password log-in screen, titled by the caller.
void setLoginViewControllerMaker(Maker maker);
std::shared_ptr<ui::ViewController> makeLoginViewController();

// The sign-up chain's first screen as the root of its own navigation stack.
void setRegisterViewControllerMaker(Maker maker);
std::shared_ptr<ui::ViewController> makeRegisterViewController();

// The start page for signed-out members, which screens make the window's root (in a new
// navigation stack) after their log-in-failure alert.
void setFirstPageViewControllerMaker(Maker maker);
std::shared_ptr<ui::ViewController> makeFirstPageViewController();

// The member's account page (pushed by the "me" page, which titles it "个人中心").
void setAccountDetailViewControllerMaker(Maker maker);
std::shared_ptr<ui::ViewController> makeAccountDetailViewController();

void reset();

} // namespace ScreenRoutes
