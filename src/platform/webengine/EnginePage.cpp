/*
 * Implements the engine page on Qt WebEngine: each EnginePage makes its own profile, a GuardedPage
 * on it and a view showing that page, and relays the page's signals to the WebPageEvents it was
 * given. One shared followsLinks_ flag is read both by GuardedPage's navigation check and by the
 * new-window handler, so setFollowsLinks governs both. Every relay is connected through receiver_,
 * which the destructor drops first, so no report goes out while the page comes apart.
 */
#include "EnginePage.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace webengine {

namespace {

// Maps Qt's loading states onto the interface's rule that a finish carries an error text exactly
// when no page arrived.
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
    // Failed loads go on below, where a server's own error page is told apart from a real failure.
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

// A page that refuses the navigations it starts itself while links are not to be followed.
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile* profile, std::shared_ptr<bool> followsLinks)
        : QWebEnginePage(profile), followsLinks_(std::move(followsLinks)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // The flag is read at each request, so a change applies from the next navigation; kinds
        // not listed here go to the default handling.
        if (!*followsLinks_ &&
            (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
             type == NavigationTypeRedirect || type == NavigationTypeBackForward))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    std::shared_ptr<bool> followsLinks_;
};

} // namespace

EnginePage::EnginePage(QWidget* parent, web::WebPageEvents* events)
    : profile_(std::make_unique<QWebEngineProfile>()),
      page_(std::make_unique<GuardedPage>(profile_.get(), followsLinks_)),
      view_(new QWebEngineView(page_.get(), parent)), receiver_(std::make_unique<QObject>()),
      defaultUserAgent_(profile_->httpUserAgent()) {
    connectEvents(events);
}

EnginePage::~EnginePage() {
    // Disconnects every relay before anything else is destroyed, so `events` is not called during
    // teardown.
    receiver_.reset();
    // When the view's parent destroyed it first, view_ reads null and the delete does nothing.
    delete view_.data();
    // The page goes before the profile it was made on, which Qt WebEngine requires of a profile's
    // pages.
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
    QObject::connect(
        page_.get(), &QWebEnginePage::contentsSizeChanged, receiver,
        [events](const QSizeF& size) { events->pageContentsHeightChanged(size.height()); });
    // What asks for another window (a link's target, window.open) loads its address here, after
    // what is shown now, so going back returns to it. A form post aimed at another window
    // arrives here as a plain request for its address.
    QWebEnginePage* page = page_.get();
    QObject::connect(page, &QWebEnginePage::newWindowRequested, receiver,
                     [page, follows = followsLinks_](QWebEngineNewWindowRequest& request) {
                         // With links not followed the request is ignored and nothing loads;
                         // otherwise its address loads in this page after the current entry.
                         if (*follows)
                             page->load(request.requestedUrl());
                     });
}

QWidget* EnginePage::widget() {
    return view_.data();
}

void EnginePage::load(const QUrl& url) {
    page_->load(url);
}

void EnginePage::setHtml(const QString& html, const QUrl& baseUrl) {
    page_->setHtml(html, baseUrl);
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

void EnginePage::setFollowsLinks(bool follows) {
    *followsLinks_ = follows;
}

double EnginePage::contentsHeight() const {
    return page_->contentsSize().height();
}

void EnginePage::setUserAgent(const QString& userAgent) {
    // An empty text restores the agent the profile had when this page was made.
    profile_->setHttpUserAgent(userAgent.isEmpty() ? defaultUserAgent_ : userAgent);
}

QString EnginePage::userAgent() const {
    return profile_->httpUserAgent();
}

QString EnginePage::defaultUserAgent() const {
    return defaultUserAgent_;
}

} // namespace webengine
