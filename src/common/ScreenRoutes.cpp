/*
 * Keeps one maker per routed screen in function-local statics; the setters replace a maker and the
 * make functions call it. An unset maker yields a plain ui::ViewController. reset clears all four
 * makers, so later calls fall back to that plain screen.
 */
#include "common/ScreenRoutes.h"

#include "platform/ui/ViewController.h"

namespace ScreenRoutes {

namespace {

Maker& loginMaker() {
    // A function-local static is constructed on first use, so a maker registered during another
    // static's initialization does not depend on initialization order.
    static Maker maker;
    return maker;
}

Maker& registerMaker() {
    static Maker maker;
    return maker;
}

Maker& firstPageMaker() {
    static Maker maker;
    return maker;
}

Maker& accountDetailMaker() {
    static Maker maker;
    return maker;
}

std::shared_ptr<ui::ViewController> make(const Maker& maker) {
    // An empty std::function tests false, so an unregistered or cleared route returns a new
    // default view controller instead of calling an empty function.
    return maker ? maker() : std::make_shared<ui::ViewController>();
}

} // namespace

void setLoginViewControllerMaker(Maker maker) {
    loginMaker() = std::move(maker);
}

std::shared_ptr<ui::ViewController> makeLoginViewController() {
    return make(loginMaker());
}

void setRegisterViewControllerMaker(Maker maker) {
    registerMaker() = std::move(maker);
}

std::shared_ptr<ui::ViewController> makeRegisterViewController() {
    return make(registerMaker());
}

void setFirstPageViewControllerMaker(Maker maker) {
    firstPageMaker() = std::move(maker);
}

std::shared_ptr<ui::ViewController> makeFirstPageViewController() {
    return make(firstPageMaker());
}

void setAccountDetailViewControllerMaker(Maker maker) {
    accountDetailMaker() = std::move(maker);
}

std::shared_ptr<ui::ViewController> makeAccountDetailViewController() {
    return make(accountDetailMaker());
}

void reset() {
    loginMaker() = nullptr;
    registerMaker() = nullptr;
    firstPageMaker() = nullptr;
    accountDetailMaker() = nullptr;
}

} // namespace ScreenRoutes
