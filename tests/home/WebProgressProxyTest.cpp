// The progress proxy between a web view and its screen, fed as the web view feeds it.
#include "platform/kit/WebProgressProxy.h"
#include "platform/kit/WebProgressView.h"

#include <gtest/gtest.h>

namespace {

// Serves as both the web view delegate and the progress delegate of the proxy, logging each
// forwarded call in order and each progress value reported; allow is the answer given to
// should-start.
struct Target : ui::WebViewDelegate, kit::WebProgressDelegate {
    QStringList calls;
    std::vector<double> progress;
    bool allow = true;
    bool webViewShouldStartLoadWithRequest(ui::WebView*, const QUrl& url) override {
        calls << QStringLiteral("should ") + url.path();
        return allow;
    }
    void webViewDidStartLoad(ui::WebView*) override { calls << QStringLiteral("start"); }
    void webViewDidFinishLoad(ui::WebView*) override { calls << QStringLiteral("finish"); }
    void webViewDidFailLoadWithError(ui::WebView*, const QString& text) override {
        calls << QStringLiteral("fail ") + text;
    }
    void webViewLoadProgress(ui::WebView*, int percent) override {
        calls << QStringLiteral("percent %1").arg(percent);
    }
    void webProgressUpdateProgress(kit::WebProgressProxy*, double value) override {
        progress.push_back(value);
    }
};

} // namespace

// A start reports 0.1, so percent 5 adds nothing. Percent 60 reports 0.6 and the drop to 40 is not
// reported; 100 reports 1.0 and the finish adds no second 1.0. The next page's start begins again
// at 0.1, and its failure ends at 1.0 as a finish would.
TEST(WebProgressProxy, PassesEveryCallOnAndReportsAProgressThatOnlyGrows) {
    Target target;
    kit::WebProgressProxy proxy(&target, &target);
    target.allow = false;

    EXPECT_FALSE(proxy.webViewShouldStartLoadWithRequest(nullptr, QUrl(QStringLiteral("/a.html"))));
    proxy.webViewDidStartLoad(nullptr);
    proxy.webViewLoadProgress(nullptr, 5);
    proxy.webViewLoadProgress(nullptr, 60);
    proxy.webViewLoadProgress(nullptr, 40);
    proxy.webViewLoadProgress(nullptr, 100);
    proxy.webViewDidFinishLoad(nullptr);
    proxy.webViewDidStartLoad(nullptr); // the next page
    proxy.webViewDidFailLoadWithError(nullptr, QStringLiteral("refused"));

    EXPECT_EQ(target.calls,
              QStringList({"should /a.html", "start", "percent 5", "percent 60", "percent 40",
                           "percent 100", "finish", "start", "fail refused"}));
    EXPECT_EQ(target.progress, (std::vector<double>{0.1, 0.6, 1.0, 0.1, 1.0}));
}

// The coloured bar is progress times the 320-point width: 0.25 gives 80 and 0.1 gives 32. A value
// of 7 is held at 320. At 1 or more the bar is transparent; dropping back to 0.1 makes it opaque
// again. Even with animation on, the frame and alpha are expected right after the call.
TEST(WebProgressView, ColouredPartCoversTheProgressAndFadesWhenComplete) {
    kit::WebProgressView strip({0, 64, 320, 3});
    struct Case {
        double progress;
        double width;
        double alpha;
    };
    for (const Case& c :
         {Case{0.25, 80, 1}, Case{1.0, 320, 0}, Case{0.1, 32, 1}, Case{7, 320, 0}}) {
        strip.setProgress(c.progress, true);

        EXPECT_EQ(strip.progressBarView()->frame(), ui::Rect(0, 0, c.width, 3)) << c.progress;
        EXPECT_EQ(strip.progressBarView()->alpha(), c.alpha) << c.progress;
    }
}
