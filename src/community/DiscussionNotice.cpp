/*
 * Shows a text-only progress HUD on the given view and schedules its hiding. A null view shows
 * nothing, and the HUD removes itself from the view when hidden, so it leaves no view behind.
 */
#include "community/DiscussionNotice.h"

#include "platform/kit/ProgressHUD.h"

namespace DiscussionNotice {

void show(ui::View* view, const QString& text, double belowCentre, double seconds) {
    if (!view)
        return;
    kit::ProgressHUD* notice = kit::ProgressHUD::showHUDAddedTo(view, true);
    notice->setMode(kit::ProgressHUDMode::Text);
    notice->setLabelText(text);
    notice->setMargin(15);
    notice->setYOffset(belowCentre);
    notice->setRemoveFromSuperViewOnHide(true);
    notice->hideAfterDelay(true, seconds);
}

} // namespace DiscussionNotice
