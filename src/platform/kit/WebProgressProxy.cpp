/*
 * Sits between a web view and another delegate. Each web view callback first updates the proxy's
 * own progress and then is forwarded to webViewProxyDelegate, if there is one. A new value reaches
 * progressDelegate only when it differs from the last one. Starting a load raises progress to at
 * least InitialProgress, engine percentages only move it forward below 1, and both finishing and
 * failing set it to 1.
 */
#include "platform/kit/WebProgressProxy.h"

#include <algorithm>

namespace kit {

WebProgressProxy::WebProgressProxy(ui::WebViewDelegate* webViewProxyDelegate,
                                   WebProgressDelegate* progressDelegate)
    : webViewProxyDelegate_(webViewProxyDelegate), progressDelegate_(progressDelegate) {}

bool WebProgressProxy::webViewShouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url) {
    auto* target = webViewProxyDelegate();
    // With no delegate to ask, every load is allowed.
    return !target || target->webViewShouldStartLoadWithRequest(webView, url);
}

void WebProgressProxy::webViewDidStartLoad(ui::WebView* webView) {
    // A load that starts after the last one ended begins again from the start.
    if (progress_ >= 1)
        progress_ = 0;
    // max keeps the bar from moving back when a load starts in the middle of another.
    setProgress(std::max(progress_, InitialProgress));
    if (auto* target = webViewProxyDelegate())
        target->webViewDidStartLoad(webView);
}

void WebProgressProxy::webViewDidFinishLoad(ui::WebView* webView) {
    complete();
    if (auto* target = webViewProxyDelegate())
        target->webViewDidFinishLoad(webView);
}

void WebProgressProxy::webViewDidFailLoadWithError(ui::WebView* webView, const QString& errorText) {
    // A failed load also completes the bar, so it does not stay partly filled.
    complete();
    if (auto* target = webViewProxyDelegate())
        target->webViewDidFailLoadWithError(webView, errorText);
}

void WebProgressProxy::webViewLoadProgress(ui::WebView* webView, int percent) {
    // The engine reports 100 a moment before the load ends; the end itself completes the bar.
    if (progress_ < 1 && percent < 100)
        setProgress(std::max(progress_, std::clamp(percent / 100.0, 0.0, 1.0)));
    if (auto* target = webViewProxyDelegate())
        target->webViewLoadProgress(webView, percent);
}

void WebProgressProxy::complete() {
    setProgress(1);
}

void WebProgressProxy::setProgress(double progress) {
    // Equal values are not reported, so a second finish or fail does not notify again.
    if (progress == progress_)
        return;
    progress_ = progress;
    if (auto* target = progressDelegate())
        target->webProgressUpdateProgress(this, progress_);
}

} // namespace kit
