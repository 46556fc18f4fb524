#include "common/BaseScrollViewController.h"

#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/ui/Screen.h"

void BaseScrollViewController::loadView() {
    BaseViewController::loadView();
    // The scroll view fills the view and follows its size: under an opaque bar the view is
    // shorter than the screen, and a scroll view past its bottom would hide its last points.
    scrollView_ = new kit::KeyboardAvoidingScrollView(view()->bounds());
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                     ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(scrollView_);
}
