/*
 * Puts an engine page inside a view and turns its signals into delegate calls. The backend comes
 * from createWebPageBackend in the constructor; when it is null, every load is answered with a
 * posted start and failure instead, and queries return empty values. A failed load's text arrives
 * through loadFailed just before loadFinished, is held in pendingError_ and is handed over by
 * didEnd.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UserAgent.h"
#include "platform/web/WebPageBackend.h"

#include <QLoggingCategory>
#include <QWidget>
#include <utility>

Q_LOGGING_CATEGORY(lcWebView, "pollmint.webview")

namespace ui {

namespace {
// The error text the delegate receives for any load made without an engine.
const QString kNoEngine = QStringLiteral("网页组件不可用");
} // namespace

WebView::WebView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    backend_ = web::createWebPageBackend(this);
    if (!backend_) {
        qCWarning(lcWebView) << "no web engine: pages will not load";
        return;
    }
    // Set before any load, so every request the page makes carries this agent.
    backend_->setUserAgent(UserAgent::agentForNewWebView(backend_->defaultUserAgent()));
    if (QWidget* page = backend_->widget())
        page->setGeometry(rect());
    connect(backend_, &web::WebPageBackend::loadStarted, this, &WebView::didStart);
    // Only stored here: the backend emits loadFailed right before loadFinished, so didEnd finds
    // the text waiting.
    connect(backend_, &web::WebPageBackend::loadFailed, this,
            [this](const QString& text) { pendingError_ = text; });
    connect(backend_, &web::WebPageBackend::loadFinished, this, &WebView::didEnd);
    connect(backend_, &web::WebPageBackend::loadProgress, this, [this](int percent) {
        if (auto* d = delegate())
            d->webViewLoadProgress(this, percent);
    });
}

// The backend is a child: it goes with this view, taking its page along.
WebView::~WebView() {
    // The page answers its pending measurements as it goes: let it go now, while this view is
    // whole, with those answers dropped (left to QWidget, it went after this part of the view).
    closing_ = true;
    delete backend_.data();
}

void WebView::loadRequest(const QUrl& url) {
    // The delegate is asked first, so a refused load is dropped silently even without an engine,
    // rather than reported as failed.
    if (auto* d = delegate(); d && !d->webViewShouldStartLoadWithRequest(this, url))
        return;
    if (!backend_) {
        failWithoutEngine();
        return;
    }
    // Scripts apply to loads that start afterwards, so the flag is set before each load; a request
    // turns them back on after an HTML string turned them off.
    backend_->setJavaScriptEnabled(true);
    backend_->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    if (!backend_) {
        failWithoutEngine();
        return;
    }
    backend_->setJavaScriptEnabled(false);
    backend_->setHtml(html, baseUrl);
}

void WebView::loadShownHTMLString(const QString& html) {
    if (!backend_) {
        failWithoutEngine();
        return;
    }
    backend_->setShownHtml(html);
}

void WebView::measureContentHeight(std::function<void(double)> done) {
    if (!backend_) {
        // Posted rather than called, so `done` runs later, as it does with an engine.
        ns::Dispatch::main(this, [done] { done(-1); });
        return;
    }
    QPointer<WebView> self(this);
    backend_->measureContentHeight([self, done](double height) {
        // closing_ drops heights answered while the destructor deletes the backend; `self` drops
        // those that come after the view is gone.
        if (self && !self->closing_)
            done(height);
    });
}

void WebView::stopLoading() {
    if (backend_)
        backend_->stop();
}

void WebView::reload() {
    if (backend_)
        backend_->reload();
}

void WebView::goBack() {
    if (backend_)
        backend_->goBack();
}

bool WebView::canGoBack() const {
    return backend_ && backend_->canGoBack();
}

QUrl WebView::currentUrl() const {
    return backend_ ? backend_->url() : QUrl();
}

QString WebView::documentTitle() const {
    return backend_ ? backend_->title() : QString();
}

QString WebView::userAgent() const {
    return backend_ ? backend_->userAgent() : QString();
}

void WebView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (backend_)
        if (QWidget* page = backend_->widget())
            page->setGeometry(rect());
}

void WebView::didStart() {
    loading_ = true;
    // Cleared so a text left from an earlier load cannot reach this load's failure.
    pendingError_.clear();
    if (auto* d = delegate())
        d->webViewDidStartLoad(this);
}

void WebView::didEnd(bool ok) {
    loading_ = false;
    // Taken and cleared in one step; a stopped load has no stored text and fails with an empty
    // one.
    const QString error = std::exchange(pendingError_, QString());
    if (auto* d = delegate()) {
        if (ok)
            d->webViewDidFinishLoad(this);
        else
            d->webViewDidFailLoadWithError(this, error);
    }
}

// A load without an engine still starts and ends, later, as any load does.
void WebView::failWithoutEngine() {
    ns::Dispatch::main(this, [this] {
        didStart();
        // Set after didStart, which would otherwise clear it.
        pendingError_ = kNoEngine;
        didEnd(false);
    });
}

} // namespace ui
