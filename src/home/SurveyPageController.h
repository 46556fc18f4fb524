#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/kit/WebProgressProxy.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QUrl>
#include <memory>

namespace kit {
class WebProgressView;
}

// One questionnaire of the web site in a web view. The member answers on the page; the program
// sends nothing about the answers. The title is the one the opener gives, never the page's. The
// back button is the only way out, whatever page the view shows; a thin bar under the
// navigation bar shows the load's progress while this screen is shown.
class SurveyPageController : public BaseViewController,
                             public ui::WebViewDelegate,
                             public kit::WebProgressDelegate {
    Q_OBJECT

public:
    static constexpr double ProgressBarHeight = 3;

    explicit SurveyPageController(const QString& url);
    // The web site's page of the questionnaire with this id ("survey.html?resp=<my_uid>"). The
    // id comes from the server: encoded, it stays one query value.
    static QString addressFor(const QString& my_uid);
    ~SurveyPageController() override;

    QUrl url() const { return url_; }
    ui::Color progressViewColor() const { return progressViewColor_; }
    ui::StatusBarStyle preferredStatusBarStyle() const { return ui::StatusBarStyle::LightContent; }

    // Made on first use.
    ui::WebView* webView();
    kit::WebProgressProxy* progressProxy();
    kit::WebProgressView* progressView();

    bool webViewShouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url) override;
    void webViewDidStartLoad(ui::WebView* webView) override;
    void webViewDidFinishLoad(ui::WebView* webView) override;
    void webViewDidFailLoadWithError(ui::WebView* webView, const QString& errorText) override;
    void webProgressUpdateProgress(kit::WebProgressProxy* proxy, double progress) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    QUrl url_;
    ui::Color progressViewColor_;
    QPointer<ui::WebView> webView_;
    std::unique_ptr<kit::WebProgressProxy> progressProxy_;
    QPointer<kit::WebProgressView> progressView_;
    bool progressPlaced_ = false;
};
