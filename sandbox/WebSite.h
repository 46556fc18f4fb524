#pragma once

#include "sandbox/SandboxServer.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// Plays the service's web site under a route prefix ("/web/"): the questionnaire page
// "survey.html?resp=<id>" is a small real page with a form (posted back to the same address,
// answered with a thank-you page) and a link to the rules page "survey-rules.html?resp=<id>".
// A questionnaire page without "resp" gets 400, any other page 404, each as an HTML page.
// Every page request is recorded with its headers (the agent a web view sends, for instance).
// Used from the server thread and from tests.
class WebSite {
public:
    // Serves the site on the server under `prefix`; the server's route keeps the site alive.
    static std::shared_ptr<WebSite> installOn(SandboxServer& server,
                                              const QString& prefix = QStringLiteral("/web/"));

    explicit WebSite(QString prefix);

    Reply answer(const RecordedRequest& request);

    // Every page request, oldest first.
    QList<RecordedRequest> pageRequests() const;
    // Those for one page name ("survey.html").
    QList<RecordedRequest> pageRequestsFor(const QString& page) const;

private:
    const QString prefix_;
    mutable QMutex mutex_; // guards requests_
    QList<RecordedRequest> requests_;
};

} // namespace sandbox
