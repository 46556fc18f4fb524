#pragma once

// The seam between the program and the web engine plugin. Header-only and plain virtual on
// purpose: the plugin and the program share no compiled code, so the plugin needs no symbol of
// the program and the program never links the engine. Both sides are built from this header:
// bump the interface id below with every change to it, so a stale plugin is refused, not misused.

#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace web {

// What an engine page reports to its owner, always on the main thread. Every pageLoadStarted is
// followed by exactly one pageLoadFinished (a navigation that starts while one is under way joins
// it). `errorText` is non-empty exactly when the load brought no page from the server; a stopped
// load finishes with ok false and no text; an HTTP error status shows the server's page and
// counts as loaded.
class WebPageEvents {
public:
    virtual void pageLoadStarted() = 0;
    virtual void pageLoadProgress(int percent) = 0;
    virtual void pageLoadFinished(bool ok, const QString& errorText) = 0;
    virtual void pageUrlChanged(const QUrl& url) = 0;
    virtual void pageTitleChanged(const QString& title) = 0;
    // The height of the page's contents in CSS pixels, whenever it changes.
    virtual void pageContentsHeightChanged(double height) = 0;

protected:
    ~WebPageEvents() = default;
};

// One page in one view. Every navigation, including a request for a new window, loads here.
class WebEnginePage {
public:
    virtual ~WebEnginePage() = default;

    // The view; its parent is the one given at creation, and it may be re-parented. When its
    // parent destroys it first, the page stays usable but shows nothing.
    virtual QWidget* widget() = 0;

    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void goBack() = 0;
    virtual bool canGoBack() const = 0;

    virtual QUrl url() const = 0;
    virtual QString title() const = 0;

    // Applies to the loads that start afterwards.
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    virtual bool javaScriptEnabled() const = 0;
    // Whether the page may leave what it shows on its own: links, form posts, redirects and
    // requests for new windows. Loads the program asks for always go through.
    virtual void setFollowsLinks(bool follows) = 0;
    // The height of the page's contents in CSS pixels.
    virtual double contentsHeight() const = 0;
    virtual void setUserAgent(const QString& userAgent) = 0;
    virtual QString userAgent() const = 0;
    // The engine's own agent text, whatever was set.
    virtual QString defaultUserAgent() const = 0;
};

// The plugin's root object implements this.
class WebEngineProvider {
public:
    virtual ~WebEngineProvider() = default;

    // A new page whose view is a child of `parent`; it reports to `events`, which must outlive
    // it. The caller owns the page.
    virtual WebEnginePage* createPage(QWidget* parent, WebPageEvents* events) = 0;
};

} // namespace web

#define POLLMINT_WEB_ENGINE_PROVIDER_IID "org.pollmint.web.WebEngineProvider/2"
Q_DECLARE_INTERFACE(web::WebEngineProvider, POLLMINT_WEB_ENGINE_PROVIDER_IID)
