// The follow-up page: the thread of the member's reply with the host's question highlighted and
// scrolled to, its heading and way back, answering the question and placing the answer, and
// the failures of its load.
#include "CommunityFixture.h"

#include "common/screens/ScreenRoutes.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/CommentView.h"
#include "community/CommentsView.h"
#include "community/DiscussionDetailVC.h"
#include "community/IWComposeVivew.h"
#include "community/ReplyTarget.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sandbox/Discussion.h"
#include "sandbox/FollowUps.h"
#include "sandbox/ImageHost.h"
#include "sandbox/ObjectStore.h"
#include "support/ListScreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The member's reply that the page follows up; every comment built below takes it as parent_id,
// and the load is expected to send it as parent_post_id "502".
constexpr int kReply = 502;    // the member's reply followed up (the demo's)
// The pid of the host's question, which open() passes to the page. Only the comment view with this
// pid is expected in kHighlight; every other one is expected white.
constexpr int kQuestion = 603; // the host's question to the member (the demo's)
constexpr int kHost = 30001;
constexpr int kMember = 10001; // the member signed in (HostId)
// The highlight is checked twice: as the view's backgroundColor property and as the colour
// actually drawn (see drawnBackground).
const ui::Color kHighlight = ui::Color::rgb(255, 241, 196);

// Every comment built here has the same content and creation time, so the tests tell comments
// apart only by pid. A host value of 1 sets is_host, which marks a host's comment.
QJsonObject comment(int pid, int creator, const QString& name, int toMid, const QString& toName,
                    int host = 0) {
    return {{"pid", pid},
            {"parent_id", kReply},
            {"creator", creator},
            {"creator_name", name},
            {"to_mid", toMid},
            {"to_name", toName},
            {"is_host", host},
            {"content", "说得再具体些?"},
            {"created_time", 1702000000}};
}

// The host's question to the member.
QJsonObject question(int pid = kQuestion) {
    // Written by the host and addressed to kMember with is_host set. With the default pid it is
    // the comment the page highlights and the only kind whose reply button opens an answer.
    return comment(pid, kHost, "主持人", kMember, "演示用户", 1);
}

// Another member's word to the member.
QJsonObject chat(int pid) {
    // Not a host comment, so tapping its reply button is expected to open no sheet and no
    // composer.
    return comment(pid, 20001, "小鹿", kMember, "演示用户");
}

// The member's reply with these comments, as "getAskDetail" answers it.
QJsonObject thread(const QJsonArray& comments) {
    // The reply's body, with the given comments under the "comment" key; openOn and the reload
    // cases script it as the answer to getAskDetail.
    return {{"pid", kReply},
            {"creator", kMember},
            {"creator_name", "演示用户"},
            {"content", "海盐芝士的奶盖很厚实，就是稍微有点咸。"},
            {"created_time", 1701910000},
            {"comment", comments}};
}

// The answer as the composer hands it over.
CommentModel answer(int pid) {
    // insertAcomment receives this model as the composer would hand it over. Its pid is chosen by
    // the caller (900 below) so the tests can find where it was placed.
    CommentModel c;
    c.pid = pid;
    c.parent_id = kReply;
    c.creator = kMember;
    c.creator_name = QStringLiteral("演示用户");
    c.to_name = QStringLiteral("主持人");
    c.content = QStringLiteral("会的，少放一半就好");
    return c;
}

class FollowUpPage : public CommunityFixture {
protected:
    // The root is cleared before the page is released, so the page is no longer shown when it
    // goes; only then does the base fixture tear down.
    void TearDown() override {
        driver.setRoot(nullptr);
        followUp.reset();
        CommunityFixture::TearDown();
    }

    // The demo's topics and follow-up threads, as scripts/run serves them.
    void installDemo() {
        // Scripts are cleared first so that a getAskDetail answer scripted by an earlier case
        // cannot take precedence over the demo's. The Discussion data is installed before
        // FollowUps because FollowUps is built on it.
        sandbox().clearScripts();
        discussion = sandbox::Discussion::installOn(
            sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data/discussion"));
        sandbox::FollowUps::installOn(sandbox(), discussion);
    }

    // Pushes the page over a group's page, as the group's follow-up list does.
    void open(int replyId = kReply, int questionPid = kQuestion) {
        // The follow-up entry as the group's list holds it: tid 5 is expected back as the reply's
        // topic tid and the composer's tid, the subject appears in the heading, and the question's
        // content is expected to appear nowhere.
        AskingFurtherInforModel asking;
        asking.tid = 5;
        asking.subject = QStringLiteral("新口味奶茶试饮感受");
        asking.pid = questionPid;
        asking.parent_id = replyId;
        asking.content = QStringLiteral("如果减少盐的用量，你会更喜欢吗？");
        // A titled group page sits under the follow-up page, so going back can be checked by the
        // navigation titles becoming just this title.
        auto group = std::make_shared<ui::ViewController>();
        group->setTitle(QStringLiteral("奶茶小组"));
        nav = driver.showInNavigation(group);
        // The reply id is passed as a string and "7" is the bbs id, which the tests read back as
        // reply.bbsID and as the composer's bbsID.
        followUp = std::make_shared<DiscussionDetailVC>(QString::number(replyId), asking,
                                                        QStringLiteral("7"), questionPid);
        // Pushed without animation and settled, so the page has appeared and started its load
        // before any test waits on it.
        nav->pushViewController(followUp, false);
        driver.settle();
    }
    void openOn(const QJsonArray& comments) {
        // The thread is scripted before open() because the page requests it as soon as it appears.
        scriptJson("getAskDetail", ok(thread(comments)));
        open();
        ASSERT_TRUE(waitForThread());
    }
    bool waitForThread() {
        // A non-empty data source means the reply row exists; the settle afterwards lets layout
        // and the scroll to the question finish before the test measures anything.
        const bool shown = driver.waitUntil([&] { return !followUp->dataSource().empty(); });
        driver.settle();
        return shown;
    }
    // Starts a pull-down and waits for the request it sends.
    void pullDown() {
        // The count is taken before the pull starts so that an earlier request that has already
        // been answered is not mistaken for the one this pull sends.
        const int before = sandbox().requestCount("getAskDetail");
        kit::RefreshHeader::headerOf(followUp->tableView())->beginRefreshing();
        ASSERT_TRUE(
            driver.waitUntil([&] { return sandbox().requestCount("getAskDetail") > before; }));
    }
    bool refreshing() const { return support::refreshing(followUp->tableView()); }

    std::vector<CommentView*> commentViews() const {
        // The whole reply is the single row {0, 0}; when that cell is not a ReplyCell (or none
        // exists), this returns an empty list instead of failing.
        auto* row = dynamic_cast<ReplyCell*>(followUp->tableView()->cellForRowAtIndexPath({0, 0}));
        return row ? row->commentsView()->commentViews() : std::vector<CommentView*>{};
    }
    CommentView* commentView(int pid) const {
        // Returns the first view whose comment has this pid, or null when the thread no longer
        // contains it.
        for (CommentView* view : commentViews())
            if (view->comment().pid == pid)
                return view;
        return nullptr;
    }
    std::vector<int> shownPids() const {
        std::vector<int> pids;
        for (CommentView* view : commentViews())
            pids.push_back(view->comment().pid);
        return pids;
    }
    // The colour the comment is drawn in, away from its words.
    static QColor drawnBackground(CommentView* view) {
        // Renders the view and samples the pixel 3 points in from the right edge and 2 from the
        // top, where no text is expected, so the check sees the painted background rather than
        // only the property.
        const QImage image = view->grab().toImage();
        return image.pixelColor(image.width() - 3, 2);
    }

    // The reply-kind sheet once it shows.
    PhotoSourceSelectView* sheet() const {
        // Waits for any reply-kind sheet to appear and takes the last one found. If the wait times
        // out, this returns null.
        PhotoSourceSelectView* shown = nullptr;
        driver.waitUntil([&] {
            const auto sheets = driver.findAll<PhotoSourceSelectView>();
            shown = sheets.empty() ? nullptr : sheets.back();
            return shown != nullptr;
        });
        return shown;
    }
    // The composer presented over the page, or null.
    std::shared_ptr<IWComposeViewController> presentedComposer() const {
        // Walks every presented controller and accepts only a navigation stack whose root is a
        // composer; an empty stack is skipped before front() is read.
        for (const auto& shown : driver.presentedChain())
            if (auto* stack = dynamic_cast<ui::NavigationController*>(shown.get()))
                if (!stack->viewControllers().empty())
                    if (auto c = std::dynamic_pointer_cast<IWComposeViewController>(
                            stack->viewControllers().front()))
                        return c;
        return nullptr;
    }

    std::shared_ptr<sandbox::Discussion> discussion;
    std::shared_ptr<DiscussionDetailVC> followUp;
};

} // namespace

TEST_F(FollowUpPage, OpensOnTheWholeReplyWithTheQuestionHighlightedAndScrolledTo) {
    struct Case {
        const char* name;
        // When this is empty, the case uses installDemo() instead of scripting a thread.
        QJsonArray comments; // empty: the demo's thread
        std::vector<int> pids;
        // The number of comment views above the question; their view heights are summed to get the
        // expected offset for AboveTheQuestion.
        int commentsAbove;
        // Where the page stops: 30 points above the question, or at the thread's top or end
        // when that lies beyond them.
        enum Stop { Top, AboveTheQuestion, End } stop;
    };
    // Six comments, the question, fourteen more.
    QJsonArray longThread;
    std::vector<int> longPids;
    // Pids 710 to 730 give 21 entries; 716 is replaced by the question in both lists, so 603 sits
    // at index 6 with six comments above it.
    for (int pid = 710; pid < 731; ++pid) {
        const bool asked = pid == 716;
        longThread.append(asked ? question() : chat(pid));
        longPids.push_back(asked ? kQuestion : pid);
    }
    // In the demo the question is the first comment, so the page stays at offset 0. In the
    // four-comment case there is not enough below the question to scroll that far, so the page
    // stops at the table's maximum offset.
    const std::vector<Case> cases = {
        {"the demo's question, the first comment", {}, {kQuestion}, 0, Case::Top},
        {"a question after two comments, another host's question below it",
         {chat(700), comment(701, kHost, "主持人", 20001, "小鹿", 1), question(), chat(702)},
         {700, 701, kQuestion, 702},
         2,
         Case::End},
        {"a question amid a long thread", longThread, longPids, 6, Case::AboveTheQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.comments.isEmpty())
            installDemo();
        else
            scriptJson("getAskDetail", ok(thread(c.comments)));

        open();
        ASSERT_TRUE(waitForThread());

        // The parameters travel outside the URL: the query is expected empty, with exactly four
        // parameters in total, including the token and parent_post_id.
        const auto request = waitForRequest("getAskDetail");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->path, "/do.php");
        EXPECT_TRUE(request->url.query().isEmpty());
        EXPECT_EQ(request->parameter("token"), "tok-bbs");
        EXPECT_EQ(request->parameter("parent_post_id"), "502");
        EXPECT_EQ(QStringList(request->parameters.keys()).size(), 4);

        // The page shows a single row for the whole reply. bbsID and the topic tid come from the
        // constructor's arguments, not from the answer.
        ASSERT_EQ(followUp->dataSource().size(), 1u);
        const ReplyModel& reply = followUp->modelArryM().front();
        EXPECT_EQ(reply.content, "海盐芝士的奶盖很厚实，就是稍微有点咸。");
        EXPECT_EQ(reply.bbsID, "7");
        EXPECT_EQ(reply.topic().tid, 5);
        EXPECT_EQ(shownPids(), c.pids);
        // In the long-thread case, the six heights before the question are summed, and the
        // expected offset is that sum minus 30.
        double above = 0;
        for (int i = 0; i < c.commentsAbove; ++i)
            above += reply.commentsArryM.at(std::size_t(i)).viewHeight();
        const ui::TableView* table = followUp->tableView();
        const double stop = c.stop == Case::Top                ? 0
                            : c.stop == Case::AboveTheQuestion ? above - 30
                                                               : table->maximumContentOffset().y;
        EXPECT_DOUBLE_EQ(table->contentOffset().y, stop);
        const auto* strip = kit::RefreshHeader::headerOf(table);
        ASSERT_TRUE(strip);
        // The refresh header must end at or above the visible top, so opening on the question
        // never reveals the pull strip.
        EXPECT_LE(strip->frame().maxY(), table->contentOffset().y) << "the strip stays hidden";

        for (CommentView* view : commentViews()) {
            const bool highlighted = view->comment().pid == kQuestion;
            SCOPED_TRACE(view->comment().pid);
            EXPECT_EQ(view->backgroundColor(), highlighted ? kHighlight : ui::Color::whiteColor());
            EXPECT_EQ(drawnBackground(view),
                      (highlighted ? kHighlight : ui::Color::whiteColor()).toQColor());
        }
        // Per-case cleanup. Requests are cleared so that waitForRequest in the next case finds
        // only that case's own load.
        driver.setRoot(nullptr);
        followUp.reset();
        sandbox().clearRequests();
    }
}

TEST_F(FollowUpPage, HeadingShowsTheTopicsSubjectAndTheOwnBackButtonLeaves) {
    openOn({question()});

    // The topic's heading is the section header, 44 points high, and the reply row starts directly
    // beneath it.
    ui::View* heading = followUp->tableView()->headerViewForSection(0);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->frame().height(), 44);
    EXPECT_EQ(followUp->tableView()->rectForRowAtIndexPath({0, 0}).y(), 44);
    EXPECT_NE(driver.findLabel("新口味奶茶试饮感受"), nullptr);
    EXPECT_TRUE(heading->isAncestorOf(driver.findLabel("新口味奶茶试饮感受")));
    // The question's text is only in the asking model. It is expected nowhere on screen, and the
    // page's own title is expected empty.
    EXPECT_EQ(driver.findLabel("如果减少盐的用量，你会更喜欢吗？"), nullptr);
    EXPECT_TRUE(followUp->title().isEmpty());

    // The page's own back button, labelled "返回", pops back to the group page.
    ASSERT_TRUE(driver.tapText("返回"));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{"奶茶小组"});
}

TEST_F(FollowUpPage, AnswerLandsRightAfterTheQuestionAlsoAfterAReloadChangedTheThread) {
    struct Case {
        const char* name;
        QJsonArray reloaded; // empty: no reload before the answer arrives
        std::vector<int> after;
    };
    // The answer 900 is expected directly after the question wherever the question now sits in the
    // reloaded thread. When the reload removed the question, the answer goes at the end.
    const std::vector<Case> cases = {
        {"no reload", {}, {700, kQuestion, 900, 702}},
        {"a comment came in above the question",
         {chat(699), chat(700), question(), chat(702)},
         {699, 700, kQuestion, 900, 702}},
        {"the question is gone: at the end", {chat(700), chat(702)}, {700, 702, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({chat(700), question(), chat(702)});
        // The offset is set to 12 before the tap. The page is then expected to record (0, 52) as
        // its scroll offset and to be back at (0, 52) after the answer is inserted.
        followUp->tableView()->setContentOffset({0, 12});

        // Tapping the question's reply button creates the composer and keeps it in saveComposeVC.
        // Its fields come from the reply (parent_id), the question (to_pid, toName, placeholder),
        // the constructor (bbsID, tid), and the page, which is its delegate.
        ASSERT_TRUE(driver.tap(commentView(kQuestion)->views().replyBtn));

        const auto composer = followUp->saveComposeVC();
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->replyType, IWComposeViewController::FollowUpAnswer);
        EXPECT_EQ(composer->titleString, "回复");
        EXPECT_EQ(composer->placeHolder, "回复主持人");
        EXPECT_EQ(composer->toName, "主持人");
        EXPECT_EQ(composer->parent_id, "502");
        EXPECT_EQ(composer->to_pid, "603");
        EXPECT_EQ(composer->bbsID, "7");
        EXPECT_EQ(composer->tid, "5");
        ASSERT_TRUE(composer->commentFrame);
        EXPECT_EQ(composer->commentFrame->commentModel().pid, kQuestion);
        EXPECT_EQ(composer->delegate(), static_cast<ComposeVCDelegate*>(followUp.get()));
        EXPECT_FALSE(composer->needRefresh);
        EXPECT_EQ(followUp->currentScrollOffSet(), ui::Point(0, 52));

        // The thread is reloaded with the changed comments before the answer arrives. The
        // assertion makes sure the reload really replaced the model, so the placement below is
        // computed against the new thread.
        if (!c.reloaded.isEmpty()) {
            scriptJson("getAskDetail", ok(thread(c.reloaded)));
            pullDown();
            ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
            driver.settle();
            ASSERT_EQ(followUp->modelArryM().front().commentsArryM.size(),
                      std::size_t(c.reloaded.size()));
        }
        // Called directly, as the composer's delegate call would be, without posting anything.
        followUp->insertAcomment(answer(900));
        driver.settle();

        EXPECT_EQ(shownPids(), c.after);
        EXPECT_EQ(followUp->tableView()->contentOffset(), ui::Point(0, 52));
        // The row's height must match the model's cellHeight, so the row is relaid out for the
        // comment that was added.
        EXPECT_EQ(followUp->tableView()->rectForRowAtIndexPath({0, 0}).height(),
                  followUp->dataSource().front().cellHeight());
        // In the last case the question is gone, so its highlight is checked only when its view
        // still exists.
        if (CommentView* asked = commentView(kQuestion)) {
            EXPECT_EQ(asked->backgroundColor(), kHighlight);
        }
        EXPECT_EQ(commentView(900)->backgroundColor(), ui::Color::whiteColor());
        driver.setRoot(nullptr);
        followUp.reset();
    }
}

TEST_F(FollowUpPage, OnlyAHostsQuestionWithItsTargetOpensAnAnswer) {
    struct Case {
        const char* name;
        bool tapOtherMembersComment; // otherwise the notification goes out without an object
    };
    const std::vector<Case> cases = {
        {"the notification without an object", false},
        {"the reply button of another member's comment", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({chat(700), question()});
        // Recorded so the test can show that neither path scrolled the page.
        const double offset = followUp->tableView()->contentOffset().y;

        // One path taps another member's reply button; the other posts the reply notification with
        // no object. Neither may produce a composer, a sheet or a new top controller.
        if (c.tapOtherMembersComment)
            ASSERT_TRUE(driver.tap(commentView(700)->views().replyBtn));
        else
            ns::NotificationCenter::defaultCenter().postNotificationName(
                ReplyTarget::AskingFurtherInforReply);
        driver.settle();

        EXPECT_EQ(followUp->saveComposeVC(), nullptr);
        EXPECT_EQ(driver.topController(), followUp);
        EXPECT_TRUE(driver.findAll<PhotoSourceSelectView>().empty());
        EXPECT_EQ(followUp->tableView()->contentOffset().y, offset);
        driver.setRoot(nullptr);
        followUp.reset();
    }
}

TEST_F(FollowUpPage, ReplyKindSheetClosesOnTheDimmedAreaAndOnCancelWithoutAComposer) {
    struct Case {
        const char* name;
        bool onCancel; // otherwise on the dimmed area
    };
    for (const Case& c : {Case{"the dimmed area", false}, Case{"cancel", true}}) {
        SCOPED_TRACE(c.name);
        openOn({question()});
        // Tapping the host question's reply button first shows the reply-kind sheet, offering an
        // image-and-text reply and a video reply.
        ASSERT_TRUE(driver.tap(commentView(kQuestion)->views().replyBtn));
        PhotoSourceSelectView* shown = sheet();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->firstLabel()->text(), "图文回复");
        EXPECT_EQ(shown->secondLabel()->text(), "视频回复");

        // Either the cancel button or the dimmed cover closes the sheet; in both cases no composer
        // may be presented.
        ASSERT_TRUE(driver.tap(c.onCancel ? shown->cancelButton() : shown->cover()));
        driver.settle();

        EXPECT_TRUE(driver.findAll<PhotoSourceSelectView>().empty());
        EXPECT_EQ(presentedComposer(), nullptr);
        EXPECT_EQ(driver.topController(), followUp);
        driver.setRoot(nullptr);
        followUp.reset();
    }
}

TEST_F(FollowUpPage, AnswerWrittenInTheComposerIsPostedShownAfterTheQuestionAndKeptByAPull) {
    installDemo();
    open();
    ASSERT_TRUE(waitForThread());
    // The full path runs against the demo server: reply button, sheet, first option, composer,
    // send.
    ASSERT_TRUE(driver.tap(commentView(kQuestion)->views().replyBtn));
    PhotoSourceSelectView* shown = sheet();
    ASSERT_NE(shown, nullptr);
    // The first option leads to the image-and-text composer, which is why isVideoReply is expected
    // false.
    ASSERT_TRUE(driver.tap(shown->cameraButton()));
    ASSERT_TRUE(driver.waitUntil([&] { return presentedComposer() != nullptr; }));
    const auto composer = presentedComposer();
    EXPECT_EQ(composer, followUp->saveComposeVC());
    EXPECT_FALSE(composer->isVideoReply);
    driver.settle();

    ASSERT_TRUE(driver.type(composer->tv(), "会的，少放一半就好"));
    ASSERT_TRUE(composer->sendItem()->isEnabled());
    composer->sendItem()->trigger();
    // Allows up to 20000 ms for the post to finish and the composer to be dismissed.
    ASSERT_TRUE(driver.waitUntil([&] { return presentedComposer() == nullptr; }, 20000));
    driver.settle();

    // The post carries the topic tid, the reply as parent_id and the question as to_pid; the page
    // then shows exactly two comments, the question first and the answer last.
    const auto posted = waitForRequest("bbsReply");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->parameter("tid"), "5");
    EXPECT_EQ(posted->parameter("parent_id"), "502");
    EXPECT_EQ(posted->parameter("to_pid"), "603");
    ASSERT_EQ(shownPids().size(), 2u);
    EXPECT_EQ(shownPids().front(), kQuestion);
    EXPECT_EQ(commentViews().back()->views().contentLabel->text(), "会的，少放一半就好");

    // After a pull, the answer comes back from the server rather than from the local insert: it
    // has a pid greater than the question's, it is addressed to the host, and the question stays
    // highlighted.
    pullDown();
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    driver.settle();
    ASSERT_EQ(shownPids().size(), 2u);
    EXPECT_EQ(shownPids().front(), kQuestion);
    EXPECT_GT(shownPids().back(), kQuestion);
    EXPECT_EQ(commentViews().back()->views().contentLabel->text(), "会的，少放一半就好");
    EXPECT_EQ(commentViews().back()->comment().to_name, "主持人");
    EXPECT_EQ(commentViews().front()->backgroundColor(), kHighlight);
}

TEST_F(FollowUpPage, ExpiredLogInLeadsToTheStartPageAndForgetsIt) {
    // The start page is replaced with a plain titled controller so the test can see that the app
    // leads there.
    ScreenRoutes::setFirstPageViewControllerMaker([] {
        auto start = std::make_shared<ui::ViewController>();
        start->setTitle(QStringLiteral("起始页"));
        return start;
    });
    // A stored survey_point is set up so the test can check that confirming the alert removes it
    // along with the token.
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("120"), keys::survey_point);
    scriptJson("getAskDetail", {{"code", -1}, {"txt", "登录已过期"}});

    open();
    ASSERT_TRUE(driver.waitForAlert());

    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, "警告");
    EXPECT_EQ(alert->message, "登录已过期");
    EXPECT_EQ(alert->buttons, QStringList{"确认"});
    // The alert carries the page's LoginExpiredAlertTag, and the pull is already ended while the
    // alert shows.
    EXPECT_EQ(alert->tag, DiscussionDetailVC::LoginExpiredAlertTag);
    EXPECT_FALSE(refreshing());
    ASSERT_TRUE(driver.answerAlert("确认"));
    driver.settle();
    // After confirming, the navigation holds only the start page: the group page and the follow-up
    // page are gone.
    EXPECT_EQ(driver.navigationTitles(), QStringList{"起始页"});
    EXPECT_FALSE(Config::token());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point));
}

TEST_F(FollowUpPage, OtherCodesShowTheirTextAndLeaveTheThread) {
    installDemo();
    // The demo answers reply 599 with a non-success code. Its text is expected to appear without
    // an alert, and no row is shown.
    open(599); // no such reply in the demo
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText("该追问已不存在"); }));
    EXPECT_TRUE(followUp->dataSource().empty());
    EXPECT_EQ(driver.topAlert(), std::nullopt);

    driver.setRoot(nullptr);
    followUp.reset();
    open();
    ASSERT_TRUE(waitForThread());
    // Code 0 with a text during a pull shows that text, ends the pull and keeps the thread already
    // shown.
    scriptJson("getAskDetail", {{"code", 0}, {"txt", "服务器繁忙"}});
    pullDown();
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText("服务器繁忙"); }));
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(shownPids(), std::vector<int>{kQuestion});
}

TEST_F(FollowUpPage, TransportFailureShowsTheErrorAndEndsThePull) {
    installDemo();
    open();
    ASSERT_TRUE(waitForThread());
    // An HTTP 500 answer is a transport failure: it raises an alert with a non-empty message
    // instead of showing a text in the page.
    scriptJson("getAskDetail", {{"code", 1}}, 500);

    pullDown();
    ASSERT_TRUE(driver.waitForAlert());

    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, "警告");
    EXPECT_FALSE(alert->message.isEmpty());
    EXPECT_EQ(alert->buttons, QStringList{"确认"});
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(shownPids(), std::vector<int>{kQuestion});
    ASSERT_TRUE(driver.answerAlert("确认"));
    // Confirming the alert leaves the user on the page, unlike the expired log-in case.
    EXPECT_EQ(driver.topController(), followUp);
}

TEST_F(FollowUpPage, WithoutALogInNothingIsSentAndAPullEnds) {
    installDemo();
    Config::removeToken();

    open();
    // Without a token, a pull must still end even though no request is sent.
    kit::RefreshHeader::headerOf(followUp->tableView())->beginRefreshing();
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    driver.settle();

    EXPECT_EQ(sandbox().requestCount("getAskDetail"), 0);
    EXPECT_TRUE(followUp->dataSource().empty());
}

TEST_F(FollowUpPage, ThreadOfAnOvertakenLoadIsDropped) {
    // The first load is answered once with a 600 ms delay; the later scriptJson answer serves the
    // pull, which therefore returns before the first load does.
    sandbox().scriptOnce("getAskDetail", [] {
        sandbox::Reply slow = sandbox::Reply::json(ok(thread({chat(700), question()})));
        slow.delayMs = 600;
        return slow;
    }());
    scriptJson("getAskDetail", ok(thread({question(), chat(800)})));
    open();
    ASSERT_TRUE(waitForRequest("getAskDetail"));

    pullDown();
    ASSERT_TRUE(driver.waitUntil([&] { return shownPids() == std::vector<int>{kQuestion, 800}; }));
    // The slow first load has its answer by now and changed nothing.
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }, 1500));
    QElapsedTimer waited;
    waited.start();
    // Returns once 1200 ms have passed (with a 3000 ms cap), well after the 600 ms delayed answer
    // has arrived.
    driver.waitUntil([&] { return waited.elapsed() > 1200; }, 3000);
    EXPECT_EQ(shownPids(), (std::vector<int>{kQuestion, 800}));
    EXPECT_FALSE(refreshing());
}

TEST_F(FollowUpPage, ScreenshotsOfAFollowUpThread) {
    const QString data = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
    auto store = sandbox::ObjectStore::installOn(sandbox());
    sandbox::ImageHost::installOn(sandbox(), store);
    // Images are served from the sandbox's object store. Preloading must put more than one image
    // there so the avatars resolve.
    ASSERT_GT(sandbox::ImageHost::preload(*store, data + "/media"), 1);
    installDemo();
    open();
    ASSERT_TRUE(waitForThread());
    // The screenshot is taken only once the question's avatar is in the memory cache, so the
    // picture does not depend on load timing.
    ASSERT_TRUE(driver.waitUntil([&] {
        CommentView* asked = commentView(kQuestion);
        return asked && !kit::ImageCache::shared()
                             .imageFromMemory(kit::imageURL(asked->views().avatarImageView))
                             .isNull();
    }));
    driver.settle();

    const QImage shot = driver.keepScreenshot(QStringLiteral("follow-up.png"));
    ASSERT_FALSE(shot.isNull());
    // Width times 568 equals height times 320, so the shot keeps the 320 by 568 proportions at any
    // pixel scale.
    EXPECT_EQ(shot.width() * 568, shot.height() * 320);
}
