/*
 * Builds self-hiding progress HUDs. show puts a label and a bundled icon on the given view, or on
 * the application's last window when no view is given. showText puts a text-only HUD with a chosen
 * margin, offset and delay, and it needs a view from the caller. Every call adds a new HUD that
 * removes itself from its superview once hidden.
 */
#include "common/widgets/HUDNotice.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace HUDNotice {

kit::ProgressHUD* show(const QString& text, const QString& icon, ui::View* view) {
    if (!view) {
        const auto windows = ui::Window::windows();
        if (windows.empty())
            return nullptr;
        // The last entry of the window list is used, which need not be the key window.
        view = windows.back();
    }
    kit::ProgressHUD* hud = kit::ProgressHUD::showHUDAddedTo(view, true);
    hud->setLabelText(text);
    auto* iconView =
        new ui::ImageView(ui::Image::imageNamed(kit::ProgressHUD::bundleImageName(icon)));
    hud->setCustomView(iconView);
    hud->setMode(kit::ProgressHUDMode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    // With HideDelaySeconds at 0.7, the notice hides 0.7 s after it is shown.
    hud->hideAfterDelay(true, HideDelaySeconds);
    return hud;
}

kit::ProgressHUD* showError(const QString& text, ui::View* view) {
    return show(text, QStringLiteral("error.png"), view);
}

kit::ProgressHUD* showSuccess(const QString& text, ui::View* view) {
    return show(text, QStringLiteral("success.png"), view);
}

kit::ProgressHUD* showText(const QString& text, ui::View* view, double margin, double yOffset,
                           double delay) {
    // Unlike show, there is no fallback to a window here.
    if (!view)
        return nullptr;
    kit::ProgressHUD* hud = kit::ProgressHUD::showHUDAddedTo(view, true);
    hud->setMode(kit::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setMargin(margin);
    hud->setYOffset(yOffset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hideAfterDelay(true, delay);
    return hud;
}

} // namespace HUDNotice
