#include "common/BaseScrollViewController.h"

#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/ui/Screen.h"

void BaseScrollViewController::loadView() {
    BaseViewController::loadView();
    const ui::Rect bounds = ui::Screen::mainScreen().bounds();
    scrollView_ = new kit::KeyboardAvoidingScrollView(ui::Rect(0, 0, bounds.width(), bounds.height()));
    view()->addSubview(scrollView_);
}
