#include "home/SurveyPageController.h"

#include "common/widgets/AppLook.h"
#include "net/Deployment.h"
#include "platform/kit/WebProgressView.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const QString kAnalyticsPage = QStringLiteral("DaTi");
constexpr ui::Color kProgressColor = ui::Color::rgb(119, 228, 115);

ui::Application& application() {
    return ui::Application::sharedApplication();
}

} // namespace

QString SurveyPageController::addressFor(const QString& my_uid) {
    return Deployment::webHost() + QStringLiteral("survey.html?resp=") +
           QString::fromLatin1(QUrl::toPercentEncoding(my_uid));
}

SurveyPageController::SurveyPageController(const QString& url)
    : url_(url), progressViewColor_(kProgressColor) {}

SurveyPageController::~SurveyPageController() {
    if (webView_)
        webView_->setDelegate(nullptr);
    if (progressView_)
        progressView_->removeFromSuperview();
}

ui::WebView* SurveyPageController::webView() {
    if (!webView_) {
        ui::Rect frame = view()->bounds();
        frame.size.height = ui::Screen::mainScreen().bounds().height() - AppLook::barsHeight;
        webView_ = new ui::WebView(frame);
        webView_->setDelegate(this);
        webView_->setBackgroundColor(ui::Color::whiteColor());
    }
    return webView_;
}

kit::WebProgressProxy* SurveyPageController::progressProxy() {
    if (!progressProxy_)
        progressProxy_ = std::make_unique<kit::WebProgressProxy>(this, this);
    return progressProxy_.get();
}

// The strip lies along the navigation bar's lower edge, as wide as the bar. A view is drawn
// only inside its superview, so the strip lives in the bar's container, directly under the bar,
// and follows the bar's width.
kit::WebProgressView* SurveyPageController::progressView() {
    if (!progressView_) {
        progressView_ = new kit::WebProgressView({0, ui::NavigationBar::kHeight,
                                                  ui::Screen::mainScreen().bounds().width(),
                                                  ProgressBarHeight});
        progressView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                           ui::AutoresizingMask::FlexibleBottomMargin);
        progressView_->progressBarView()->setBackgroundColor(progressViewColor_);
    }
    return progressView_;
}

void SurveyPageController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView()->setDelegate(progressProxy());
    view()->addSubview(webView());
    webView()->loadRequest(url_);
}

void SurveyPageController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
    application().setStatusBarStyle(preferredStatusBarStyle());
}

// The stack adopts a pushed screen after telling it that it will appear, so the navigation bar
// is known only now. Placed once, the first time the page shows; it leaves with the screen.
void SurveyPageController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (progressPlaced_)
        return;
    if (auto* nav = navigationController()) {
        progressPlaced_ = true;
        const ui::Rect bar = nav->navigationBar()->frame();
        kit::WebProgressView* strip = progressView();
        strip->setFrame({bar.x(), bar.maxY(), bar.width(), ProgressBarHeight});
        strip->setProgress(progressProxy()->progress(), false);
        nav->navigationBar()->superview()->addSubview(strip);
    }
}

void SurveyPageController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

void SurveyPageController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (progressView_)
        progressView_->removeFromSuperview();
    if (webView_)
        webView_->setDelegate(nullptr);
    // No delegate hears the end of a load still under way.
    application().setNetworkActivityIndicatorVisible(false);
}

bool SurveyPageController::webViewShouldStartLoadWithRequest(ui::WebView*, const QUrl&) {
    return true;
}

void SurveyPageController::webViewDidStartLoad(ui::WebView*) {
    application().setNetworkActivityIndicatorVisible(true);
}

void SurveyPageController::webViewDidFinishLoad(ui::WebView*) {
    application().setNetworkActivityIndicatorVisible(false);
}

// The view shows whatever it has; the member gets no message.
void SurveyPageController::webViewDidFailLoadWithError(ui::WebView*, const QString&) {
    application().setNetworkActivityIndicatorVisible(false);
}

void SurveyPageController::webProgressUpdateProgress(kit::WebProgressProxy*, double progress) {
    if (progressView_)
        progressView_->setProgress(progress, false);
}
