/*
 * Reads and writes one coordinate of a view's frame or centre. Each frame setter copies the whole
 * frame, changes one field through changeFrame and writes it back. Each centre setter builds the
 * new centre from the given value and the current other axis.
 */
#include "common/widgets/UIViewExtension.h"

namespace UIViewExtension {

namespace {
// Copies the frame, changes it and writes it back, so each setter calls setFrame exactly once with
// a complete frame.
template <typename Change> void changeFrame(ui::View* view, Change change) {
    ui::Rect frame = view->frame();
    change(frame);
    view->setFrame(frame);
}
} // namespace

double x(const ui::View* view) {
    return view->frame().x();
}
void setX(ui::View* view, double x) {
    changeFrame(view, [x](ui::Rect& f) { f.origin.x = x; });
}
double y(const ui::View* view) {
    return view->frame().y();
}
void setY(ui::View* view, double y) {
    changeFrame(view, [y](ui::Rect& f) { f.origin.y = y; });
}
double width(const ui::View* view) {
    return view->frame().width();
}
void setWidth(ui::View* view, double width) {
    // Only the size changes and the origin stays, so the view grows to the right, not about its
    // centre.
    changeFrame(view, [width](ui::Rect& f) { f.size.width = width; });
}
double height(const ui::View* view) {
    return view->frame().height();
}
void setHeight(ui::View* view, double height) {
    changeFrame(view, [height](ui::Rect& f) { f.size.height = height; });
}
ui::Size size(const ui::View* view) {
    return view->frame().size;
}
void setSize(ui::View* view, ui::Size size) {
    changeFrame(view, [size](ui::Rect& f) { f.size = size; });
}
ui::Point origin(const ui::View* view) {
    return view->frame().origin;
}
void setOrigin(ui::View* view, ui::Point origin) {
    changeFrame(view, [origin](ui::Rect& f) { f.origin = origin; });
}
double centerX(const ui::View* view) {
    return view->center().x;
}
void setCenterX(ui::View* view, double centerX) {
    // This goes through setCenter rather than the frame, so the view's own centre handling decides
    // the resulting frame; only the other axis is carried over.
    view->setCenter({centerX, view->center().y});
}
double centerY(const ui::View* view) {
    return view->center().y;
}
void setCenterY(ui::View* view, double centerY) {
    view->setCenter({view->center().x, centerY});
}

} // namespace UIViewExtension
