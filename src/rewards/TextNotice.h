#pragma once

#include <QString>

namespace ui {
class View;
}

// The short text notice of the prize screens: text only, 15-point margin, 80 points below the
// centre of `view`, gone after 2 s.
namespace TextNotice {
void show(ui::View* view, const QString& text);
}
