/*
 * Shows the HTML in a bordered web view inside a scroll view. The card starts 150 points high, and
 * once loading finishes it is resized to the measured content height, which also sets how far the
 * page scrolls.
 */
#include "personal/AnnounceMentDetailVC.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

namespace {

constexpr double kCardMargin = 15;
constexpr double kCardStartHeight = 150;
constexpr double kBottomRoom = 20;

} // namespace

void AnnounceMentDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    view()->setBackgroundColor(AppColors::band);
    // The scroll view stops above the bars, so its height is the screen height minus
    // AppLook::barsHeight.
    scrollView_ = new ui::ScrollView({0, 0, screen.width(), screen.height() - AppLook::barsHeight});
    view()->addSubview(scrollView_);

    webView_ = new ui::WebView(
        {kCardMargin, kCardMargin, screen.width() - 2 * kCardMargin, kCardStartHeight});
    webView_->setCornerRadius(5);
    webView_->setClipsToBounds(true);
    webView_->setBorderWidth(0.5);
    webView_->setBorderColor(AppColors::hairLine);
    webView_->setDelegate(this);
    scrollView_->addSubview(webView_);
    webView_->loadShownHTMLString(info_);
}

void AnnounceMentDetailVC::webViewDidFinishLoad(ui::WebView* webView) {
    // The view (and this screen's views) may be gone when the measure answers.
    QPointer<ui::WebView> view(webView);
    webView->measureContentHeight([this, view](double height) {
        if (view)
            fitHeight(height);
    });
}

// A zero or negative measure is ignored and the card keeps its start height. A 600-point measure
// makes the card 600 high and the scroll content 620 high.
void AnnounceMentDetailVC::fitHeight(double height) {
    if (height <= 0)
        return;
    ui::Rect frame = webView_->frame();
    frame.size.height = height;
    webView_->setFrame(frame);
    scrollView_->setContentSize({ui::Screen::mainScreen().bounds().width(), height + kBottomRoom});
}
