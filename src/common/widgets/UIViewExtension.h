#pragma once

#include "platform/ui/View.h"

// Accessors of one part of a view's frame or centre. Each setter changes only its part and
// keeps the rest of the frame (or centre).
namespace UIViewExtension {

double x(const ui::View* view);
void setX(ui::View* view, double x);
double y(const ui::View* view);
void setY(ui::View* view, double y);
double width(const ui::View* view);
void setWidth(ui::View* view, double width);
double height(const ui::View* view);
void setHeight(ui::View* view, double height);
ui::Size size(const ui::View* view);
void setSize(ui::View* view, ui::Size size);
ui::Point origin(const ui::View* view);
void setOrigin(ui::View* view, ui::Point origin);
double centerX(const ui::View* view);
void setCenterX(ui::View* view, double centerX);
double centerY(const ui::View* view);
void setCenterY(ui::View* view, double centerY);

} // namespace UIViewExtension
