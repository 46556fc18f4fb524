/*
 * Shows a text-only progress HUD on the given view that removes itself when it hides, two seconds
 * later.
 */
#include "rewards/TextNotice.h"

#include "platform/kit/ProgressHUD.h"

namespace TextNotice {

void show(ui::View* view, const QString& text) {
    kit::ProgressHUD* notice = kit::ProgressHUD::showHUDAddedTo(view, true);
    notice->setMode(kit::ProgressHUDMode::Text);
    notice->setLabelText(text);
    notice->setMargin(15);
    notice->setYOffset(80);
    notice->setRemoveFromSuperViewOnHide(true);
    notice->hideAfterDelay(true, 2);
}

} // namespace TextNotice
