#pragma once

#include <QString>

namespace ui {
class View;
}

// The discussion screens' short text notice: a text-only HUD with a 15-point margin on `view`,
// `belowCentre` points under its centre, gone after `seconds`.
namespace DiscussionNotice {

void show(ui::View* view, const QString& text, double belowCentre, double seconds);

} // namespace DiscussionNotice
