/*
 * Helpers that the sign-up and reset screens share: the step button's look, the "sendCode"
 * request, the sign-up record held by RegisterManager, and the end of a chain. startNewChain
 * clears the record, keepSentCode fills it from an accepted reply, and closeChain or
 * showTabShellAsRoot leaves the chain.
 */
#include "account/SignUpSteps.h"

#include "common/records/RegisterManager.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/UIImageExtension.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace SignUpSteps {

namespace {
constexpr double kStepButtonRadius = 5;
constexpr double kStepButtonBorder = 0.5;
constexpr double kFlipSeconds = 0.5;
} // namespace

ui::Button* makeStepButton(const ui::Rect& frame, const QString& title) {
    auto* button = new ui::Button(frame);
    button->setCornerRadius(kStepButtonRadius);
    button->setClipsToBounds(true);
    button->setBorderWidth(kStepButtonBorder);
    button->setBorderColor(ui::Color::lightGrayColor());
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    // The disabled state gets its own grey title and clear background, so disabling the button
    // drops the red fill that the normal state gets below.
    button->setTitleColor(ui::Color::lightGrayColor(), ui::ControlState::Disabled);
    button->setBackgroundImage(UIImageExtension::imageWithColor(ui::Color::clearColor()),
                               ui::ControlState::Disabled);
    button->setBackgroundImage(UIImageExtension::imageWithColor(AppColors::red));
    return button;
}

RequestParams sendCode(const QString& mobile, const QString& method) {
    return RequestParams::device(QStringLiteral("sendCode"))
        .add(QStringLiteral("mobile"), mobile)
        .add(QStringLiteral("method"), method)
        .add(QStringLiteral("token"), QString());
}

void keepSentCode(const ServerReply& reply, const QString& mobile) {
    auto& record = RegisterManager::shareManager();
    // A reply without a code keeps none: an empty code field must never match it.
    const QString code = ns::Json::text(reply.dataObject().value(QStringLiteral("code")));
    record.setDuanXin(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    // The number stored is the one the caller sent the request for; it is not read from the reply.
    record.setPhoneNum(mobile);
}

void startNewChain() {
    auto& record = RegisterManager::shareManager();
    // Clearing all four fields keeps a later step from using a number, code, nickname or picture
    // left from an earlier chain.
    record.setPhoneNum(std::nullopt);
    record.setDuanXin(std::nullopt);
    record.setNickName(std::nullopt);
    record.setHeaderImageData(std::nullopt);
}

bool sentCode(const ServerReply& reply) {
    // All three checks must pass: code 1, an object as data, and a non-empty "code" inside it. A
    // code 1 that carries array data fails here.
    return reply.code == 1 && reply.data.isObject() &&
           !ns::Json::text(reply.dataObject().value(QStringLiteral("code"))).isEmpty();
}

void showTabShellAsRoot(ui::View* from) {
    ui::Animation::transitionWithView(
        from, kFlipSeconds, ui::Animation::Options::TransitionFlipFromLeft, {}, [](bool) {
            if (auto* window = ui::Window::keyWindow())
                window->setRootViewController(ScreenRoutes::tabShell());
        });
}

void closeChain(ui::ViewController* screen) {
    ui::NavigationController* nav = screen->navigationController();
    // Only a stack that something presented is dismissed. A stack with no presenter, or a screen
    // outside any stack, gets the flip to the tab shell, starting from the stack's view when there
    // is one.
    if (nav && nav->presentingViewController()) {
        nav->dismissViewControllerAnimated(true);
        return;
    }
    showTabShellAsRoot(nav ? nav->view() : screen->view());
}

} // namespace SignUpSteps
