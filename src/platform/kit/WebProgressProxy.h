#pragma once

#include "platform/ui/WeakDelegate.h"
#include "platform/ui/WebView.h"

#include <QObject>

namespace kit {

class WebProgressProxy;

// Receives the load's progress from a WebProgressProxy.
class WebProgressDelegate {
public:
    virtual ~WebProgressDelegate() = default;
    // A fraction from 0 to 1; 1 once the load has ended, however it ended.
    virtual void webProgressUpdateProgress(WebProgressProxy*, double progress) = 0;
};

// Set as a web view's delegate: passes every delegate call on to `webViewProxyDelegate` and turns
// the engine's reports into one progress fraction for `progressDelegate`. A load shows
// InitialProgress as soon as it starts (the engine's first report may take a while), then follows
// the engine without ever going back, and reaches 1 when it ends. Both targets are held weakly.
class WebProgressProxy : public QObject, public ui::WebViewDelegate {
    Q_OBJECT

public:
    static constexpr double InitialProgress = 0.1;

    WebProgressProxy(ui::WebViewDelegate* webViewProxyDelegate,
                     WebProgressDelegate* progressDelegate);

    ui::WebViewDelegate* webViewProxyDelegate() const { return webViewProxyDelegate_.get(); }
    void setWebViewProxyDelegate(ui::WebViewDelegate* d) { webViewProxyDelegate_ = d; }
    WebProgressDelegate* progressDelegate() const { return progressDelegate_.get(); }
    void setProgressDelegate(WebProgressDelegate* d) { progressDelegate_ = d; }

    double progress() const { return progress_; }
    // Back to no load (0), without a report.
    void reset() { progress_ = 0; }

    bool webViewShouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url) override;
    void webViewDidStartLoad(ui::WebView* webView) override;
    void webViewDidFinishLoad(ui::WebView* webView) override;
    void webViewDidFailLoadWithError(ui::WebView* webView, const QString& errorText) override;
    void webViewLoadProgress(ui::WebView* webView, int percent) override;

private:
    void setProgress(double progress);
    void complete();

    ui::WeakDelegate<ui::WebViewDelegate> webViewProxyDelegate_;
    ui::WeakDelegate<WebProgressDelegate> progressDelegate_;
    double progress_ = 0;
};

} // namespace kit
