#pragma once

#include <QStringList>

class QWidget;

namespace support {

// What a member would miss of the views shown under `root`, one line each: every shown view that
// reaches past its shown superview's bounds (the layer cuts subviews to their superview, so the
// part outside is lost), a label's drawing past its frame counted, and every shown label whose
// text does not fit its frame (lines dropped or cut short). A scroll view's content (its cells
// among it) is measured only against the cells, and a superview that asks to clip its subviews
// cuts them on purpose. Empty when the member sees all of it.
QStringList overflowingViews(const QWidget* root);

} // namespace support
