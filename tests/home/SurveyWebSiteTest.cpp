// The sandbox's web site: the questionnaire page, its form and link, and the record of requests.
#include "sandbox/WebSite.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Builds a request as the server would record it, with the path taken from the full URL and a
// User-Agent header. It is handed straight to answer, so nothing listens on the port.
sandbox::RecordedRequest get(const QString& pathAndQuery, const QByteArray& method = "GET") {
    sandbox::RecordedRequest r;
    r.method = method;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:1") + pathAndQuery);
    r.path = r.url.path();
    r.headers = {{"User-Agent", "Agent/1 Pollmint/1.0"}};
    return r;
}

} // namespace

// The resp value is percent-encoded. The page text shows it decoded and HTML-escaped
// (a&amp;&lt;b&gt;), while the form action and the rules link carry it still encoded. Header
// lookup ignores case.
TEST(SandboxWebSite, ServesTheQuestionnairePageWithAFormAndALink) {
    sandbox::WebSite site(QStringLiteral("/web/"));

    const sandbox::Reply reply =
        site.answer(get(QStringLiteral("/web/survey.html?resp=a%26%3Cb%3E")));

    const QString body = QString::fromUtf8(reply.body);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.contentType.startsWith("text/html"));
    EXPECT_TRUE(body.contains(QStringLiteral("<title>问卷调查</title>")));
    EXPECT_TRUE(body.contains(QStringLiteral("问卷编号：a&amp;&lt;b&gt;"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("action=\"survey.html?resp=a%26%3Cb%3E\"")));
    EXPECT_TRUE(body.contains(QStringLiteral("href=\"survey-rules.html?resp=a%26%3Cb%3E\"")));
    ASSERT_EQ(site.pageRequestsFor(QStringLiteral("survey.html")).size(), 1);
    EXPECT_EQ(site.pageRequestsFor(QStringLiteral("survey.html")).constFirst().header("user-agent"),
              QByteArray("Agent/1 Pollmint/1.0"));
}

// A POST to the page answers the submitted page and a missing resp gives 400. An unknown page
// gives 404. Every one of the four requests, failing ones included, is kept in pageRequests.
TEST(SandboxWebSite, AnswersEachRequestByPageAndMethod) {
    struct Case {
        QString request;
        QByteArray method;
        int status;
        QString title;
    };
    const std::vector<Case> cases = {
        {"/web/survey.html?resp=u1", "POST", 200, "提交成功"},
        {"/web/survey-rules.html?resp=u1", "GET", 200, "答题说明"},
        {"/web/survey.html", "GET", 400, "缺少问卷编号"},
        {"/web/other.html?resp=u1", "GET", 404, "页面不存在"},
    };
    sandbox::WebSite site(QStringLiteral("/web/"));
    for (const Case& c : cases) {
        const sandbox::Reply reply = site.answer(get(c.request, c.method));

        EXPECT_EQ(reply.status, c.status) << c.request.toStdString();
        EXPECT_TRUE(QString::fromUtf8(reply.body)
                        .contains(QStringLiteral("<title>%1</title>").arg(c.title)))
            << c.request.toStdString();
    }
    EXPECT_EQ(site.pageRequests().size(), qsizetype(cases.size()));
}
