#pragma once

#include <QString>

namespace kit {
class ProgressHUD;
}
namespace ui {
class View;
}

// Short notices with an icon that hide themselves 0.7 s after they were shown. Notices do not
// replace one another: each call adds its own. A null view means the last window of the
// application (not necessarily the key window). Main thread only.
namespace HUDNotice {

inline constexpr double HideDelaySeconds = 0.7;

// A notice with the text and the HUD's own icon of that file name ("error.png",
// "success.png"), on the view. Answers the notice (it releases itself once hidden), or
// nullptr when there is no view and no window.
kit::ProgressHUD* show(const QString& text, const QString& icon, ui::View* view);
kit::ProgressHUD* showError(const QString& text, ui::View* view = nullptr);
kit::ProgressHUD* showSuccess(const QString& text, ui::View* view = nullptr);
// The text-only notice of every screen (the forms' "保存成功", a list's "no more", the
// discussion pages' notices): `margin` points around the text, moved down by `yOffset`, hidden
// after `delay` seconds and then released. Nothing is shown, and nullptr answered, without a
// view.
inline constexpr double TextMargin = 15;
inline constexpr double TextBelowCentre = 80;
kit::ProgressHUD* showText(const QString& text, ui::View* view, double margin, double yOffset,
                           double delay);

} // namespace HUDNotice
