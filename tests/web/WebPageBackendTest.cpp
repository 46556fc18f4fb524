/*
 * Tests a web page backend and the loader that finds its engine plugin. The WebPage fixture serves
 * pages from a sandbox HTTP server and shows a host widget. It creates the backend as that
 * widget's child and records the backend's load signals into events_, progress_, urls_ and
 * errorText_. Its wait helpers spin the event loop until those records show a load ending. Each
 * test drives loads and then checks the signal order, the User-Agent header the sandbox received,
 * the history and failure reporting. Two plain tests check the loader's error text and its plugin
 * search folders.
 */
#include "platform/web/WebPageBackend.h"
#include "platform/web/WebEngineLoader.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using sandbox::Reply;

namespace {

// The engine starts its helper processes on first use; a cold start on a busy machine is slow.
constexpr int kLoadTimeoutMs = 30000;

// Clicks its link, which asks for a new window, once the page has shown (once per session, so
// going back to it stays there).
constexpr const char* kFirstPage = R"(<html><head><title>First</title></head><body>
<a id="next" href="second.html" target="_blank">next</a>
<script>
window.addEventListener("load", () => setTimeout(() => {
  if (!sessionStorage.getItem("clicked")) {
    sessionStorage.setItem("clicked", "1");
    document.getElementById("next").click();
  }
}));
</script></body></html>)";
constexpr const char* kSecondPage =
    "<html><head><title>Second</title></head><body>two</body></html>";

class WebPage : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // The route matches any path under /web/. Names other than the two pages get a 404 text
        // reply, which the failure test uses to show that a 404 with a body still ends as a
        // finished load.
        sandbox().addRoute("GET", QStringLiteral("/web/"), [](const sandbox::RecordedRequest& r) {
            Reply reply;
            if (r.path == u"/web/first.html")
                reply.body = kFirstPage;
            else if (r.path == u"/web/second.html")
                reply.body = kSecondPage;
            else
                reply = Reply::text(404, QStringLiteral("no such page"));
            return reply;
        });
        host_.resize(375, 603);
        host_.show();

        page_ = web::createWebPageBackend(&host_);
        ASSERT_NE(page_, nullptr);
        QObject::connect(page_, &web::WebPageBackend::loadStarted,
                         [this] { events_ << "started"; });
        // A false result is recorded as "unfinished", so waitForLoadEnd can treat either outcome
        // as the end of a load.
        QObject::connect(page_, &web::WebPageBackend::loadFinished,
                         [this](bool ok) { events_ << (ok ? "finished" : "unfinished"); });
        QObject::connect(page_, &web::WebPageBackend::loadFailed, [this](const QString& text) {
            events_ << "failed";
            errorText_ = text;
        });
        QObject::connect(page_, &web::WebPageBackend::loadProgress,
                         [this](int percent) { progress_ << percent; });
        QObject::connect(page_, &web::WebPageBackend::urlChanged,
                         [this](const QUrl& url) { urls_ << url.path(); });
    }

    void TearDown() override {
        // A fatal ASSERT in SetUp still lets TearDown run, so page_ may be null here.
        if (page_) {
            // The backend takes its view with it.
            const QPointer<QWidget> view = page_->widget();
            delete page_;
            // QPointer becomes null when its QObject is destroyed, so this check proves the view
            // went away with the backend rather than lingering under host_.
            EXPECT_TRUE(view.isNull());
        }
        SandboxFixture::TearDown();
    }

    QUrl pageUrl(const QString& name) {
        return QUrl(sandbox().rootUrl() + QStringLiteral("web/") + name);
    }

    // Runs the event loop until the load under way ends; answers whether it ended.
    bool waitForLoadEnd() {
        // Only events added after this point count, so an end left over from an earlier load does
        // not satisfy the wait. For example, with ["started", "finished"] already recorded, seen
        // is 2 and the new load must add its own end.
        const qsizetype seen = events_.size();
        const bool ended = support::waitUntil(
            [&] {
                for (qsizetype i = seen; i < events_.size(); ++i)
                    if (events_[i] == u"finished" || events_[i] == u"unfinished")
                        return true;
                return false;
            },
            kLoadTimeoutMs);
        EXPECT_TRUE(ended) << "events: " << events_.join(u' ').toStdString();
        return ended;
    }

    // Runs the event loop until the page at `name` has finished loading and shows `title`.
    bool waitForShown(const QString& name, const QString& title) {
        const QUrl url = pageUrl(name);
        const bool shown = support::waitUntil(
            [&] {
                // All three must hold at once. A state where the URL has already switched but the
                // title or the last event still belongs to the previous load keeps waiting.
                return page_->url() == url && page_->title() == title && !events_.isEmpty() &&
                       events_.constLast() == u"finished";
            },
            kLoadTimeoutMs);
        EXPECT_TRUE(shown) << "shown: " << page_->url().toString().toStdString() << " \""
                           << page_->title().toStdString() << "\" after "
                           << events_.join(u' ').toStdString();
        return shown;
    }

    // Filters every request the sandbox recorded by exact path, so a test can count how often a
    // page was fetched.
    QList<sandbox::RecordedRequest> requestsFor(const QString& path) {
        QList<sandbox::RecordedRequest> found;
        for (const auto& request : sandbox().requests())
            if (request.path == path)
                found << request;
        return found;
    }

    // Parent of the backend, so Qt would also delete the backend when host_ is destroyed if
    // TearDown did not.
    QWidget host_;
    web::WebPageBackend* page_ = nullptr; // a child of host_, deleted in TearDown
    QStringList events_;
    QList<int> progress_;
    QStringList urls_;
    QString errorText_;
};

} // namespace

TEST_F(WebPage, LoadsAPageSendingTheAgentItWasGiven) {
    const QString engineAgent = page_->defaultUserAgent();
    const QString agent = engineAgent + QStringLiteral(" Pollmint/1.0");
    page_->setUserAgent(agent);

    page_->load(pageUrl(QStringLiteral("second.html")));
    ASSERT_TRUE(waitForLoadEnd());

    EXPECT_EQ(events_, QStringList({"started", "finished"}));
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_EQ(progress_.constLast(), 100);
    EXPECT_EQ(page_->title(), QStringLiteral("Second"));
    EXPECT_EQ(page_->url(), pageUrl(QStringLiteral("second.html")));
    EXPECT_TRUE(urls_.contains(QStringLiteral("/web/second.html")));
    // Engine agents conventionally begin with this token, which shows the default really came from
    // the engine.
    EXPECT_TRUE(engineAgent.startsWith(u"Mozilla/5.0")) << engineAgent.toStdString();
    EXPECT_EQ(page_->defaultUserAgent(), engineAgent);
    EXPECT_EQ(page_->userAgent(), agent);
    const auto requests = requestsFor(QStringLiteral("/web/second.html"));
    // Exactly one fetch, carrying the custom header, shows the agent was applied before the first
    // request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QString::fromUtf8(requests.constFirst().header("User-Agent")), agent);
}

TEST_F(WebPage, OpensALinkForANewWindowInTheSameViewAndGoesBack) {
    QWidget* view = page_->widget();
    page_->setUserAgent(QStringLiteral("Agent/1 Pollmint/1.0"));

    // first.html's script clicks its target=_blank link. The backend is expected to open it in the
    // same widget with history, not in a new view.
    page_->load(pageUrl(QStringLiteral("first.html")));

    ASSERT_TRUE(waitForShown(QStringLiteral("second.html"), QStringLiteral("Second")));
    EXPECT_EQ(page_->widget(), view);
    EXPECT_TRUE(page_->canGoBack());
    const auto requests = requestsFor(QStringLiteral("/web/second.html"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.constFirst().header("User-Agent"), QByteArray("Agent/1 Pollmint/1.0"));

    page_->goBack();

    ASSERT_TRUE(waitForShown(QStringLiteral("first.html"), QStringLiteral("First")));
    // The sessionStorage flag stops the script from clicking again after going back, so the first
    // page stays shown with nothing behind it.
    EXPECT_FALSE(page_->canGoBack());
}

TEST_F(WebPage, ReportsFailureOnlyForALoadThatBringsNoPage) {
    QTcpServer closed;
    // Listening on an ephemeral port and then closing it yields a local port that refuses
    // connections.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/survey.html").arg(closed.serverPort()));
    closed.close();
    struct Case {
        const char* name;
        QUrl url;
        QStringList events;
    };
    // A refused connection fires loadFailed before loadFinished(false). A 404 that returns a page
    // body counts as a finished load and reports no error.
    const std::vector<Case> cases = {
        {"refused connection", refused, {"started", "failed", "unfinished"}},
        {"HTTP 404 with the server's page",
         pageUrl(QStringLiteral("missing.html")),
         {"started", "finished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        errorText_.clear();

        page_->load(c.url);
        ASSERT_TRUE(waitForLoadEnd());

        EXPECT_EQ(events_, c.events);
        // errorText_ is set only by loadFailed, so it should be empty exactly when no "failed"
        // event is expected.
        EXPECT_EQ(errorText_.isEmpty(), !c.events.contains(u"failed")) << errorText_.toStdString();
    }
}

TEST_F(WebPage, RunsScriptsOfSetHtmlOnlyWhenEnabled) {
    const QString html =
        QStringLiteral("<html><head><title>Static</title></head>"
                       "<body><p>notice</p><script>document.title = 'Ran';</script></body></html>");
    struct Case {
        bool scripts;
        QString title;
    };
    // Turning scripts off, then on, then off again shows that disabling takes effect even after
    // scripts were enabled.
    const std::vector<Case> cases = {{false, QStringLiteral("Static")},
                                     {true, QStringLiteral("Ran")},
                                     {false, QStringLiteral("Static")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scripts ? "scripts on" : "scripts off");
        page_->setJavaScriptEnabled(c.scripts);

        // The HTML is supplied directly. The base URL only sets the page's address and is never
        // fetched.
        page_->setHtml(html, pageUrl(QStringLiteral("notice.html")));
        ASSERT_TRUE(waitForLoadEnd());

        // An inline script has run before its page finishes loading; the title may follow.
        EXPECT_TRUE(support::waitUntil([&] { return page_->title() == c.title; }, 2000))
            << "title: " << page_->title().toStdString();
        EXPECT_EQ(page_->javaScriptEnabled(), c.scripts);
    }
}

TEST(WebEngineLoader, NamesEveryFolderTriedWhenNoPluginLoads) {
    // The first folder holds no plugin file. The second holds a file with the plugin's name but
    // non-library contents, so each folder fails for a different reason.
    QTemporaryDir empty;
    QTemporaryDir broken;
    QFile notALibrary(QDir(broken.path()).absoluteFilePath(web::webEnginePluginFileName()));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();

    const web::WebEngineLoad load = web::loadWebEngine({empty.path(), broken.path()});

    EXPECT_EQ(load.provider, nullptr);
    // A missing file is reported as its full path followed by ": not there".
    EXPECT_TRUE(load.error.contains(empty.path() + QStringLiteral("/") +
                                    web::webEnginePluginFileName() + QStringLiteral(": not there")))
        << load.error.toStdString();
    // Only the path and separator are checked, because the reason a bad library fails to load
    // comes from the platform loader.
    EXPECT_TRUE(load.error.contains(notALibrary.fileName() + QStringLiteral(": ")))
        << load.error.toStdString();
}

TEST(WebEngineLoader, LooksOnlyInTheOverrideFolderWhenOneIsSet) {
    // The variable is saved and cleared so that the default list is computed without any value
    // already set in the test's environment.
    const QByteArray outside = qgetenv("POLLMINT_PLUGIN_DIR");
    qunsetenv("POLLMINT_PLUGIN_DIR");
    const QStringList usual = web::webEnginePluginDirs();
    qputenv("POLLMINT_PLUGIN_DIR", "/opt/pollmint/plugins");
    const QStringList overridden = web::webEnginePluginDirs();
    // A variable that was set but empty also reads back as empty, so it is restored as unset.
    if (outside.isEmpty())
        qunsetenv("POLLMINT_PLUGIN_DIR");
    else
        qputenv("POLLMINT_PLUGIN_DIR", outside);

    // The environment is restored before these checks, so a failing assertion cannot leave the
    // override set for later tests.
    ASSERT_FALSE(usual.isEmpty());
    EXPECT_EQ(usual.constFirst(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(overridden, QStringList({"/opt/pollmint/plugins"}));
}
