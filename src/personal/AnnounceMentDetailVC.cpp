#include "personal/AnnounceMentDetailVC.h"

void AnnounceMentDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView_ = new ui::WebView(view()->bounds());
    webView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                  ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(webView_);
    webView_->loadHTMLString(info_);
}
