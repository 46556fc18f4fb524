/*
 * Owns one engine page and relays it both ways: each call is forwarded to the WebEnginePage, and
 * the page's reports, which arrive through the private WebPageEvents base, are emitted again as Qt
 * signals.
 */
#include "platform/web/WebPageBackend.h"

#include "platform/web/WebEngineLoader.h"

#include <QWidget>

namespace web {

// The backend itself is the events object the page reports to; page_ is destroyed with the
// backend, so the events object outlives the page as the provider requires.
WebPageBackend::WebPageBackend(WebEngineProvider& engine, QWidget* parent)
    : QObject(parent), page_(engine.createPage(parent, this)) {}

WebPageBackend::~WebPageBackend() = default;

QWidget* WebPageBackend::widget() const {
    return page_->widget();
}

void WebPageBackend::load(const QUrl& url) {
    page_->load(url);
}

void WebPageBackend::setHtml(const QString& html, const QUrl& baseUrl) {
    page_->setHtml(html, baseUrl);
}

void WebPageBackend::stop() {
    page_->stop();
}

void WebPageBackend::reload() {
    page_->reload();
}

void WebPageBackend::goBack() {
    page_->goBack();
}

bool WebPageBackend::canGoBack() const {
    return page_->canGoBack();
}

QUrl WebPageBackend::url() const {
    return page_->url();
}

QString WebPageBackend::title() const {
    return page_->title();
}

void WebPageBackend::setJavaScriptEnabled(bool enabled) {
    page_->setJavaScriptEnabled(enabled);
}

bool WebPageBackend::javaScriptEnabled() const {
    return page_->javaScriptEnabled();
}

void WebPageBackend::setFollowsLinks(bool follows) {
    page_->setFollowsLinks(follows);
}

double WebPageBackend::contentsHeight() const {
    return page_->contentsHeight();
}

void WebPageBackend::setUserAgent(const QString& userAgent) {
    page_->setUserAgent(userAgent);
}

QString WebPageBackend::userAgent() const {
    return page_->userAgent();
}

QString WebPageBackend::defaultUserAgent() const {
    return page_->defaultUserAgent();
}

void WebPageBackend::pageLoadStarted() {
    emit loadStarted();
}

void WebPageBackend::pageLoadProgress(int percent) {
    emit loadProgress(percent);
}

void WebPageBackend::pageLoadFinished(bool ok, const QString& errorText) {
    // loadFailed goes first so a listener holding the text has it when loadFinished arrives; a
    // success or a stop has an empty text and emits only loadFinished.
    if (!errorText.isEmpty())
        emit loadFailed(errorText);
    emit loadFinished(ok);
}

void WebPageBackend::pageUrlChanged(const QUrl& url) {
    emit urlChanged(url);
}

void WebPageBackend::pageTitleChanged(const QString& title) {
    emit titleChanged(title);
}

void WebPageBackend::pageContentsHeightChanged(double height) {
    emit contentsHeightChanged(height);
}

WebPageBackend* createWebPageBackend(QWidget* parent) {
    WebEngineProvider* engine = webEngine();
    // Null without an engine; each call looks for the engine again until one loads.
    return engine ? new WebPageBackend(*engine, parent) : nullptr;
}

} // namespace web
