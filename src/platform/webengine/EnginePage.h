#pragma once

#include "platform/web/WebEngineInterface.h"

#include <QPointer>
#include <memory>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace webengine {

// A page on its own off-the-record profile: its cookies, cache and user agent belong to it alone
// and nothing reaches the disk. Owns the profile and the page; owns the view until the view's
// parent destroys it.
class EnginePage : public web::WebEnginePage {
public:
    EnginePage(QWidget* parent, web::WebPageEvents* events);
    ~EnginePage() override;

    QWidget* widget() override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void stop() override;
    void reload() override;
    void goBack() override;
    bool canGoBack() const override;
    QUrl url() const override;
    QString title() const override;
    void setJavaScriptEnabled(bool enabled) override;
    bool javaScriptEnabled() const override;
    void setFollowsLinks(bool follows) override;
    double contentsHeight() const override;
    void setUserAgent(const QString& userAgent) override;
    QString userAgent() const override;
    QString defaultUserAgent() const override;

private:
    void connectEvents(web::WebPageEvents* events);

    // Shared with the page, which reads it for every navigation; made before the page.
    std::shared_ptr<bool> followsLinks_ = std::make_shared<bool>(true);
    // The destructor takes these down receiver first, so no signal reaches a half-gone owner,
    // then the view, the page, and last the profile, which must outlive its pages.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEnginePage> page_;
    QPointer<QWebEngineView> view_;
    std::unique_ptr<QObject> receiver_;
    QString defaultUserAgent_;
};

} // namespace webengine
