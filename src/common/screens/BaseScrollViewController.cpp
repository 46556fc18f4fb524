/*
 * Builds the base view, then adds a keyboard-avoiding scroll view that fills the view and follows
 * its size.
 */
#include "common/screens/BaseScrollViewController.h"

#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/ui/Screen.h"

void BaseScrollViewController::loadView() {
    BaseViewController::loadView();
    scrollView_ = new kit::KeyboardAvoidingScrollView(view()->bounds());
    addFillingView(scrollView_);
}
