/*
 * Sets up a signed-in member against the sandbox and builds the JSON a topic page reads: topic
 * details, one vote and its options. openTopic pushes a VoteDetailVC2 inside a navigation stack
 * through the shared driver and keeps both in page and nav. TearDown releases page and nav before
 * the sandbox ends. showUnderOpaqueBar sets up the same opaque-bar stack for any screen that is
 * not a topic.
 */
#include "CommunityFixture.h"

#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

void CommunityFixture::SetUp() {
    SandboxFixture::SetUp();
    Config::setToken(QStringLiteral("tok-bbs"));
    // MemberId is stored as text, so the defaults hold "10001" under HostId.
    ns::UserDefaults::standardUserDefaults().setObject(QString::number(MemberId), keys::HostId);
    // A topic without replies unless a test gives it some.
    scriptJson("getComments", {{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
}

void CommunityFixture::TearDown() {
    // The screens go before the sandbox, so no reply reaches a test that has ended.
    driver.setRoot(nullptr);
    page.reset();
    nav.reset();
    // Runs whatever is still queued for the released screens while the sandbox is still there to
    // answer.
    driver.settle();
    SandboxFixture::TearDown();
}

QJsonObject CommunityFixture::ok(const QJsonValue& data) {
    return {{"code", 1}, {"txt", ""}, {"data", data}};
}

QJsonObject CommunityFixture::topicDetail(const QString& subject, const QString& introduction,
                                          const QJsonArray& poll, int finish) {
    // has_ps follows the poll: 1 when one is given, 0 otherwise. The poll key itself is added only
    // in that case, so a topic without a vote has no poll field at all.
    QJsonObject detail{{"bid", 7},
                       {"subject", subject},
                       {"introduction", introduction},
                       {"has_ps", poll.isEmpty() ? 0 : 1},
                       {"finish", finish},
                       {"show_only_me", 0},
                       {"response_format", QJsonObject{{"preg", 0}}}};
    if (!poll.isEmpty())
        detail.insert("poll", poll);
    return detail;
}

QJsonArray CommunityFixture::poll(int type, int min, int max, const QJsonArray& options,
                                  int isReply, int count) {
    // The result is always a one-element array, with poll_id 31 and a fixed title. min and max go
    // under settings as min_num and max_num.
    return {QJsonObject{{"type", type},
                        {"poll_id", 31},
                        {"title", "你更喜欢哪种口味"},
                        {"count", count},
                        {"is_reply", isReply},
                        {"settings", QJsonObject{{"min_num", min}, {"max_num", max}}},
                        {"option", options}}};
}

QJsonObject CommunityFixture::option(int oid, const QString& txt, int other, int exclusive) {
    return {{"oid", oid},
            {"txt", txt},
            {"settings", QJsonObject{{"other", other}, {"exclusive", exclusive}}}};
}

std::shared_ptr<VoteDetailVC2> CommunityFixture::openTopic(int tid, const QString& bbsID) {
    Topic topic;
    topic.tid = tid;
    topic.subject = QStringLiteral("口味调查");
    // The page is built from a Topic that carries only tid and subject; bbsID is passed
    // separately.
    page = std::make_shared<VoteDetailVC2>(topic, bbsID);
    page->setTitle(topic.subject);
    nav = driver.showInNavigation(page);
    nav->navigationBar()->setTranslucent(false);
    driver.settle();
    // The wait's result is dropped. A caller that needs the header checks voteHeaderView itself.
    driver.waitUntil([&] { return page->voteHeaderView() != nullptr; });
    return page;
}

bool CommunityFixture::waitForHeaderMeasured() {
    // A header height above zero counts as measured. PageTimeoutMs allows time for the engine's
    // cold start.
    return driver.waitUntil([&] { return page->headerViewHeight() > 0; }, PageTimeoutMs);
}

void CommunityFixture::showUnderOpaqueBar(std::shared_ptr<ui::ViewController> screen) {
    // The screen becomes the root of a new stack, which replaces nav.
    nav = std::make_shared<ui::NavigationController>(std::move(screen));
    nav->navigationBar()->setTranslucent(false);
    driver.setRoot(nav);
    driver.settle();
}
