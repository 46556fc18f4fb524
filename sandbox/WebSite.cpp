/*
 * Serves HTML pages for requests under a route prefix and records every request it is handed,
 * under a mutex, for later inspection. It picks a page from the path left after the prefix,
 * together with the request method, and reads the questionnaire id from the "resp" query item.
 * Each page is built by one wrapper that escapes its title but inserts its body as given. The
 * callers therefore escape the id for HTML text and percent-encode it inside links. installOn
 * registers the site and a favicon route. The route's lambda holds the site's shared pointer,
 * while tests read the recorded requests through copies taken under the lock.
 */
#include "sandbox/WebSite.h"

#include <QUrlQuery>

namespace sandbox {

namespace {

// The questionnaire's id shown on a page: whatever the request carried, as plain text.
QString escaped(const QString& text) {
    // Qt escapes <, >, & and ", so an id "a<b" shows as "a&lt;b".
    return text.toHtmlEscaped();
}

// Everything but unreserved URL characters is percent-encoded, so "a b&c" becomes "a%20b%26c". The
// result is ASCII, so reading it as Latin-1 loses nothing.
QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the escaped title is not
// replaced by the body.
Reply page(int status, const QString& title, const QString& body) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                "<meta name=\"viewport\" content=\"width=device-width\">"
                                "<title>%1</title></head>\n<body>\n%2\n</body></html>\n")
                     .arg(escaped(title), body)
                     .toUtf8();
    return reply;
}

// The form's action is relative, so it resolves against the page's own directory under the prefix.
// An id "7&x" gives "survey.html?resp=7%26x".
Reply surveyPage(const QString& resp) {
    const QString self = QStringLiteral("survey.html?resp=") + encoded(resp);
    return page(
        200, QStringLiteral("问卷调查"),
        QStringLiteral("<h1>问卷调查</h1>\n"
                       "<p id=\"resp\">问卷编号：%1</p>\n"
                       "<form id=\"answers\" method=\"post\" action=\"%2\">\n"
                       "<p>1. 您平时多久网购一次？</p>\n"
                       "<label><input type=\"radio\" name=\"q1\" value=\"1\">每周</label>\n"
                       "<label><input type=\"radio\" name=\"q1\" value=\"2\">每月</label>\n"
                       "<label><input type=\"radio\" name=\"q1\" value=\"3\">很少</label>\n"
                       "<p><button id=\"submit\" type=\"submit\">提交</button></p>\n"
                       "</form>\n"
                       "<p><a id=\"rules\" href=\"survey-rules.html?resp=%3\">答题说明</a></p>")
            .arg(escaped(resp), escaped(self), encoded(resp)));
}

// The id comes from the posted URL's query, not from the form fields, which are not read.
Reply thanksPage(const QString& resp) {
    return page(200, QStringLiteral("提交成功"),
                QStringLiteral("<h1>感谢您的参与</h1>\n<p id=\"resp\">问卷编号：%1</p>\n"
                               "<p>金币将在审核通过后发放。</p>")
                    .arg(escaped(resp)));
}

// The back link carries the same id, so returning to the questionnaire finds "resp" again.
Reply rulesPage(const QString& resp) {
    return page(200, QStringLiteral("答题说明"),
                QStringLiteral("<h1>答题说明</h1>\n<p>请根据真实情况作答，每道题只选一项。</p>\n"
                               "<p><a id=\"back\" href=\"survey.html?resp=%1\">返回问卷</a></p>")
                    .arg(encoded(resp)));
}

} // namespace

// The prefix route is added without a method, and answer itself sorts methods, answering 404 for
// those it does not serve.
std::shared_ptr<WebSite> WebSite::installOn(SandboxServer& server, const QString& prefix) {
    auto site = std::make_shared<WebSite>(prefix);
    server.addRoute({}, prefix,
                    [site](const RecordedRequest& request) { return site->answer(request); });
    // A web view asks the site for its icon on its own; the site has none to give.
    server.addRoute("GET", QStringLiteral("/favicon.ico"), [](const RecordedRequest&) {
        Reply none;
        // 204 with an empty body tells the web view there is no icon.
        none.status = 204;
        return none;
    });
    return site;
}

WebSite::WebSite(QString prefix) : prefix_(std::move(prefix)) {}

Reply WebSite::answer(const RecordedRequest& request) {
    {
        // The lock covers only the append, so page building runs unlocked. Recording comes before
        // any check, so 400 and 404 requests are kept too.
        QMutexLocker lock(&mutex_);
        requests_.append(request);
    }
    // Strips as many characters as the prefix has, without comparing them. With "/web/",
    // "/web/survey.html" gives "survey.html".
    const QString name = request.path.mid(prefix_.size());
    const QUrlQuery query(request.url);
    // HEAD is answered with the same full page as GET.
    const bool isGet = request.method == "GET" || request.method == "HEAD";
    const bool isPost = request.method == "POST";
    if (name == u"survey.html" || name == u"survey-rules.html") {
        // Only the item's absence is refused, whatever the method. "resp=" with no value passes
        // with an empty id.
        if (!query.hasQueryItem(QStringLiteral("resp")))
            return page(400, QStringLiteral("缺少问卷编号"),
                        QStringLiteral("<h1>缺少问卷编号</h1>"));
        // Fully decoded, so "%26" arrives as "&" and is escaped again when the page is built.
        const QString resp = query.queryItemValue(QStringLiteral("resp"), QUrl::FullyDecoded);
        if (name == u"survey-rules.html" && isGet)
            return rulesPage(resp);
        if (name == u"survey.html" && isGet)
            return surveyPage(resp);
        if (name == u"survey.html" && isPost)
            return thanksPage(resp);
    }
    // Also reached by a known page with an unserved method, for example a POST to
    // survey-rules.html.
    return page(404, QStringLiteral("页面不存在"), QStringLiteral("<h1>页面不存在</h1>"));
}

// A copy is returned, so callers iterate without holding the lock.
QList<RecordedRequest> WebSite::pageRequests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

// Works on one snapshot. It matches the path only, so "survey.html?resp=1" counts for
// "survey.html".
QList<RecordedRequest> WebSite::pageRequestsFor(const QString& pageName) const {
    QList<RecordedRequest> found;
    for (const auto& request : pageRequests())
        if (request.path == prefix_ + pageName)
            found << request;
    return found;
}

} // namespace sandbox
