#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

namespace web {
class WebPageBackend;
}

namespace ui {

class WebView;

// What a web view tells its owner, on the main thread. Every webViewDidStartLoad is followed by
// exactly one webViewDidFinishLoad or webViewDidFailLoadWithError.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before a load the program requests (loadRequest); answering false drops it. The
    // page's own navigations (links, form posts, new windows) always load in the same view.
    virtual bool webViewShouldStartLoadWithRequest(WebView*, const QUrl&) { return true; }
    virtual void webViewDidStartLoad(WebView*) {}
    virtual void webViewDidFinishLoad(WebView*) {}
    // A load that brought no page: the engine's error text, or an empty text when it was
    // stopped. An answer with an HTTP error status shows the server's page and counts as loaded.
    virtual void webViewDidFailLoadWithError(WebView*, const QString& /*errorText*/) {}
    // The engine's progress of the load under way, 0 to 100.
    virtual void webViewLoadProgress(WebView*, int /*percent*/) {}
};

// A web page in a view, on the engine that loads on first use (web::createWebPageBackend). It
// sends the registered agent (UserAgent::agentForNewWebView, fixed when the view is made), loads
// every navigation of its page in itself and shows HTML given as text with scripts off.
// Without an engine (it failed to load) the view stays blank and every load fails.
class WebView : public View {
    Q_OBJECT

public:
    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    WebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    // Loads the address with scripts on.
    void loadRequest(const QUrl& url);
    // Shows server text that is only read (announcements): scripts off, links resolve against
    // `baseUrl`.
    void loadHTMLString(const QString& html, const QUrl& baseUrl = {});
    // Shows server HTML that is only read and must stay put (a topic's description): scripts
    // off, no navigation away from it, no local files, and only images over http(s).
    void loadShownHTMLString(const QString& html);
    // The height of the shown document's content, measured without page scripts; `done` runs
    // later on the main thread (never after this view is gone), with -1 when unknown.
    void measureContentHeight(std::function<void(double)> done);
    void stopLoading();
    void reload();
    void goBack();
    bool canGoBack() const;
    bool isLoading() const { return loading_; }

    QUrl currentUrl() const;
    QString documentTitle() const;
    // The agent this view sends.
    QString userAgent() const;
    bool isEngineAvailable() const { return !backend_.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void didStart();
    void didEnd(bool ok);
    void failWithoutEngine();

    QPointer<web::WebPageBackend> backend_;
    bool closing_ = false;
    WeakDelegate<WebViewDelegate> delegate_;
    QString pendingError_;
    bool loading_ = false;
};

} // namespace ui
