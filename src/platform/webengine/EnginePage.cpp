#include "EnginePage.h"

#include <atomic>
#include <utility>

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace webengine {

// Refuses, while shown-only HTML is up, every request of the page but images over http(s). Runs on
// the engine's IO thread: the flag is atomic.
class ShownContentFilter : public QWebEngineUrlRequestInterceptor {
public:
    void setFencing(bool on) { fencing_.store(on); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        // The page itself passes: which page loads is the navigation check's business.
        if (!fencing_.load() ||
            info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        const QString scheme = info.requestUrl().scheme();
        const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
        const bool image = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage;
        if (!web || !image)
            info.block(true);
    }

private:
    std::atomic<bool> fencing_{false};
};

// A page that, while fenced, takes the one load of its shown-only HTML and refuses every other
// (links, forms, frames, redirects, the address bar's kind of load).
class FencedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    void fence(bool on) {
        fenced_ = on;
        allowOneLoad_ = on;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!fenced_)
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        if (isMainFrame && std::exchange(allowOneLoad_, false))
            return true;
        return false;
    }

private:
    bool fenced_ = false;
    bool allowOneLoad_ = false;
};

namespace {

void report(const QWebEngineLoadingInfo& info, web::WebPageEvents* events) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        events->pageLoadStarted();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        events->pageLoadFinished(true, {});
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        events->pageLoadFinished(false, {});
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    // An HTTP error status with the server's own page is a page like any other: it shows what the
    // server sent. A failure is a load that brought no page (refused, unreachable, bad address).
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && !info.isErrorPage()) {
        events->pageLoadFinished(true, {});
        return;
    }
    QString text = info.errorString();
    if (text.isEmpty())
        text = QStringLiteral("error %1").arg(info.errorCode());
    events->pageLoadFinished(false, text);
}

} // namespace

EnginePage::EnginePage(QWidget* parent, web::WebPageEvents* events)
    : profile_(std::make_unique<QWebEngineProfile>()),
      filter_(std::make_unique<ShownContentFilter>()),
      page_(std::make_unique<FencedPage>(profile_.get())),
      view_(new QWebEngineView(page_.get(), parent)), receiver_(std::make_unique<QObject>()),
      defaultUserAgent_(profile_->httpUserAgent()) {
    profile_->setUrlRequestInterceptor(filter_.get());
    connectEvents(events);
}

EnginePage::~EnginePage() {
    receiver_.reset();
    delete view_.data();
    page_.reset();
    profile_.reset();
}

void EnginePage::connectEvents(web::WebPageEvents* events) {
    QObject* receiver = receiver_.get();
    QObject::connect(page_.get(), &QWebEnginePage::loadingChanged, receiver,
                     [events](const QWebEngineLoadingInfo& info) { report(info, events); });
    QObject::connect(page_.get(), &QWebEnginePage::loadProgress, receiver,
                     [events](int percent) { events->pageLoadProgress(percent); });
    QObject::connect(page_.get(), &QWebEnginePage::urlChanged, receiver,
                     [events](const QUrl& url) { events->pageUrlChanged(url); });
    QObject::connect(page_.get(), &QWebEnginePage::titleChanged, receiver,
                     [events](const QString& title) { events->pageTitleChanged(title); });
    // What asks for another window (a link's target, window.open) loads its address here, after
    // what is shown now, so going back returns to it. A form post aimed at another window
    // arrives here as a plain request for its address.
    QWebEnginePage* page = page_.get();
    QObject::connect(
        page, &QWebEnginePage::newWindowRequested, receiver,
        [page](QWebEngineNewWindowRequest& request) { page->load(request.requestedUrl()); });
}

QWidget* EnginePage::widget() {
    return view_.data();
}

void EnginePage::load(const QUrl& url) {
    fence(false);
    page_->load(url);
}

void EnginePage::setHtml(const QString& html, const QUrl& baseUrl) {
    fence(false);
    page_->setHtml(html, baseUrl);
}

void EnginePage::setShownHtml(const QString& html) {
    fence(true);
    page_->setHtml(html, QUrl());
}

void EnginePage::fence(bool on) {
    page_->fence(on);
    filter_->setFencing(on);
    QWebEngineSettings* settings = page_->settings();
    if (on)
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !on);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, !on);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

void EnginePage::measureContentHeight(std::function<void(double)> done) {
    // The application's own world runs whatever the page's script setting; the page's scripts
    // never see it.
    QPointer<QWebEnginePage> page(page_.get());
    page_->runJavaScript(QStringLiteral("document.body ? document.body.scrollHeight : -1"),
                         QWebEngineScript::ApplicationWorld, [page, done](const QVariant& result) {
                             bool ok = false;
                             double height = result.toDouble(&ok);
                             if (!ok && page)
                                 height = page->contentsSize().height();
                             done(ok || page ? height : -1);
                         });
}

void EnginePage::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void EnginePage::reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

void EnginePage::goBack() {
    page_->triggerAction(QWebEnginePage::Back);
}

bool EnginePage::canGoBack() const {
    return page_->history()->canGoBack();
}

QUrl EnginePage::url() const {
    return page_->url();
}

QString EnginePage::title() const {
    return page_->title();
}

void EnginePage::setJavaScriptEnabled(bool enabled) {
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

bool EnginePage::javaScriptEnabled() const {
    return page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void EnginePage::setUserAgent(const QString& userAgent) {
    profile_->setHttpUserAgent(userAgent.isEmpty() ? defaultUserAgent_ : userAgent);
}

QString EnginePage::userAgent() const {
    return profile_->httpUserAgent();
}

QString EnginePage::defaultUserAgent() const {
    return defaultUserAgent_;
}

} // namespace webengine
