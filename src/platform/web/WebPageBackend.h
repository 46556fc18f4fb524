#pragma once

#include "platform/web/WebEngineInterface.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

namespace web {

// One web page in one view, backed by the engine plugin. Every navigation the page makes loads in
// this same view, requests for a new window included (a form post aimed at another window arrives
// as a plain request for its address).
//
// Signals arrive on the main thread. Each loadStarted is followed by exactly one loadFinished (a
// navigation that starts while one is under way joins it). A load that brings no page from the
// server (refused, unreachable, bad address) emits loadFailed with the engine's error text right
// before its loadFinished(false); a stopped load finishes with false and no loadFailed. An answer
// with an HTTP error status shows the server's page and counts as loaded, as in a browser.
//
// Destroy pages before the QApplication: the engine shuts down with it.
class WebPageBackend : public QObject, private WebPageEvents {
    Q_OBJECT
public:
    // The backend is a QObject child of `parent`, its view a widget child; `engine` must outlive
    // it.
    WebPageBackend(WebEngineProvider& engine, QWidget* parent);
    ~WebPageBackend() override; // destroys the view too when it still exists

    // Null once the view's parent has destroyed it.
    QWidget* widget() const;

    void load(const QUrl& url);
    // Shows `html` as if it came from `baseUrl` (relative links and resources resolve against
    // it). For server text that is only shown, turn scripts off first.
    void setHtml(const QString& html, const QUrl& baseUrl = {});
    void stop();
    void reload();
    void goBack();
    bool canGoBack() const;

    QUrl url() const;
    QString title() const;

    // These apply to the loads that start afterwards. Scripts are on by default.
    void setJavaScriptEnabled(bool enabled);
    bool javaScriptEnabled() const;
    // Whether the page may leave what it shows on its own (links, form posts, redirects, new
    // windows); on by default. Loads asked for here always go through.
    void setFollowsLinks(bool follows);
    // The height of the contents in CSS pixels.
    double contentsHeight() const;
    // An empty text goes back to the engine's own agent.
    void setUserAgent(const QString& userAgent);
    QString userAgent() const;
    QString defaultUserAgent() const;

signals:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void loadFailed(const QString& errorText);
    void urlChanged(const QUrl& url);
    void titleChanged(const QString& title);
    void contentsHeightChanged(double height);

private:
    void pageLoadStarted() override;
    void pageLoadProgress(int percent) override;
    void pageLoadFinished(bool ok, const QString& errorText) override;
    void pageUrlChanged(const QUrl& url) override;
    void pageTitleChanged(const QString& title) override;
    void pageContentsHeightChanged(double height) override;

    std::unique_ptr<WebEnginePage> page_;
};

// A new page whose view is a child of `parent`. The first call loads the engine plugin; null,
// with the reason logged, when the engine is unavailable. Main thread only.
WebPageBackend* createWebPageBackend(QWidget* parent);

} // namespace web
