#pragma once

namespace ui {
class View;
}

namespace support {

class ScreenDriver;

// Whether the member sees the whole of `view`: it lies inside the screen and the screen's picture
// shows every pixel it draws solidly (a label's text past its frame too, its subviews), none cut
// off by a superview or covered by another view.
bool showsWhole(const ScreenDriver& driver, const ui::View* view);

} // namespace support
