// The reply composer against the sandbox's discussion: what reaches the server and the object
// store for a text, four photos or a video, the post showing on the topic page afterwards, the
// vote after a comment, the text rules, and every failure that leaves the composer usable.
#include "CommunityFixture.h"

#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/CommentView.h"
#include "community/CommentsView.h"
#include "community/ComposeTextRule.h"
#include "community/IWComposeViewController.h"
#include "community/IWComposeVivew.h"
#include "community/VoteResultView.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "sandbox/Discussion.h"
#include "sandbox/ImageHost.h"
#include "sandbox/ObjectStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Root of the demo data. Its media folder is preloaded into the store, and its discussion folder
// seeds the sandbox's topics.
const QString kData = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");

// A solid-colour picture, 90x60 by default, so photos can be told apart by colour after upload.
ui::Image picture(const QColor& color, QSize size = {90, 60}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return ui::Image(image);
}

// Runs on the demo discussion instead of the fixture's scripts. An object store, an image host
// given that store, and the discussion are installed on the sandbox, and a scripted media picker
// answers every photo or video request.
class Composer : public CommunityFixture {
protected:
    void SetUp() override {
        CommunityFixture::SetUp();
        // The demo's topics with their replies, pictures and posting, as scripts/run serves them.
        sandbox().clearScripts();
        // The same store is handed to the image host and the discussion, so an object uploaded
        // during a test is reachable through both.
        store = sandbox::ObjectStore::installOn(sandbox());
        sandbox::ImageHost::installOn(sandbox(), store);
        sandbox::ImageHost::preload(*store, kData + "/media");
        discussion = sandbox::Discussion::installOn(sandbox(), kData + "/discussion", store);
        picker = std::make_shared<kit::ScriptedMediaPicker>();
        kit::MediaPicker::install(picker);
    }

    void TearDown() override {
        // Waits up to 20 seconds for uploads still under way before screens and sandbox are torn
        // down.
        svc::ObjectStorageClient::sharedClient().waitForDone(20000);
        CommunityFixture::TearDown();
    }

    // The composer presented over the page, once it shows.
    std::shared_ptr<IWComposeViewController> composer() const {
        // Searches the presented chain for a navigation controller whose first controller is a
        // composer. It returns nullptr while none is presented, which is what composerClosed waits
        // for.
        const auto chain = driver.presentedChain();
        for (const auto& shown : chain)
            if (auto* nav = dynamic_cast<ui::NavigationController*>(shown.get()))
                if (!nav->viewControllers().empty())
                    if (auto c = std::dynamic_pointer_cast<IWComposeViewController>(
                            nav->viewControllers().front()))
                        return c;
        return nullptr;
    }
    bool composerShown() const {
        return driver.waitUntil([&] { return composer() != nullptr; });
    }
    bool composerClosed(int timeoutMs = 20000) const {
        return driver.waitUntil([&] { return composer() == nullptr; }, timeoutMs);
    }
    // Taps the first or second choice of the sheet that shows (its caption is `caption`).
    bool tapChoice(const QString& caption) {
        PhotoSourceSelectView* sheet = nullptr;
        if (!driver.waitUntil([&] {
                const auto sheets = driver.findAll<PhotoSourceSelectView>();
                // When several sheets are found, the last one is taken.
                sheet = sheets.empty() ? nullptr : sheets.back();
                return sheet != nullptr;
            }))
            return false;
        // The captions decide which button is tapped: the first label goes with the camera button,
        // the second with the album button. A caption matching neither returns false without
        // tapping.
        if (sheet->firstLabel()->text() == caption)
            return driver.tap(sheet->cameraButton());
        if (sheet->secondLabel()->text() == caption)
            return driver.tap(sheet->albumButton());
        return false;
    }
    // Chooses on the reply-kind sheet and waits for the composer.
    std::shared_ptr<IWComposeViewController> choose(const QString& kind) {
        // EXPECT rather than ASSERT, so a failure is recorded and the caller still receives
        // composer(), which may be null. Callers check it with ASSERT_TRUE(c).
        EXPECT_TRUE(tapChoice(kind));
        EXPECT_TRUE(composerShown());
        return composer();
    }
    // Scrolls the page so that the row shows.
    void reveal(int index) {
        // The row's rectangle is in table coordinates. Adding the table's y moves it into the
        // scroll view's content before scrolling.
        const ui::Rect r = page->tableView()->rectForRowAtIndexPath({0, index});
        page->scrollView()->scrollRectToVisible(
            {0, page->tableView()->frame().y() + r.y(), r.width(), r.height()}, false);
        driver.settle();
    }
    // Counts the replies the page has loaded, not the cells on screen.
    int rows() const { return int(page->dataSource().size()); }
    // nullptr while the row has no cell on screen, which is why callers reveal the row and wait
    // first.
    ReplyCell* row(int index) const {
        return dynamic_cast<ReplyCell*>(page->tableView()->cellForRowAtIndexPath({0, index}));
    }
    bool waitForRows() {
        return driver.waitUntil([&] { return page->tableView() && rows() > 0; }, PageTimeoutMs);
    }
    // The composer's upload notice is gone and both bar items take taps again.
    bool usableAgain(const std::shared_ptr<IWComposeViewController>& c) const {
        // All three conditions must hold at the same moment within 20 seconds: no view with
        // UploadNoticeTag, and both send and cancel enabled.
        return driver.waitUntil(
            [&] {
                return c->view()->viewWithTag(IWComposeViewController::UploadNoticeTag) ==
                           nullptr &&
                       c->sendItem()->isEnabled() && c->cancelItem()->isEnabled();
            },
            20000);
    }
    void send(const std::shared_ptr<IWComposeViewController>& c) {
        // An ASSERT inside a void helper ends only this helper, so the test carries on after a
        // failed precondition here.
        ASSERT_TRUE(c->sendItem()->isEnabled());
        c->sendItem()->trigger();
    }
    bool stored(const QString& key) const {
        // Looks the key up in the bucket that every test upload goes to.
        return store->object(QStringLiteral("korvane"), key).has_value();
    }

    std::shared_ptr<sandbox::ObjectStore> store;
    std::shared_ptr<sandbox::Discussion> discussion;
    std::shared_ptr<kit::ScriptedMediaPicker> picker;
};

} // namespace

TEST(ComposeTextRules, FormatFirstThenLengthOrValueBounds) {
    // Builds an optional rule from a preg kind and its min and max texts. An empty bound shows as
    // a blank side of the range in the message, as in "请输入5 - 个字！".
    auto rule = [](int preg, const QString& min, const QString& max) {
        PregModel r;
        r.setPreg(preg);
        r.min = min;
        r.max = max;
        return std::optional<PregModel>(r);
    };
    struct Case {
        std::optional<PregModel> rule;
        QString text;
        std::optional<QString> message;
    };
    // Worked cases. With min 5, four characters fail and five pass. Four spaces against max 3
    // fail, so blanks count. For preg 1, "abc" fails on format before the range is looked at, and
    // "11" fails the 1 - 10 range. For preg 2, 0.25 falls under the 0.5 minimum. With no rule,
    // even empty text passes.
    const std::vector<Case> cases = {
        {std::nullopt, "", std::nullopt},
        {rule(0, "5", ""), "四个字呀", "请输入5 - 个字！"},
        {rule(0, "5", ""), "五个字呀呀", std::nullopt},
        {rule(0, "", "3"), "    ", "请输入 - 3个字！"},
        {rule(1, "1", "10"), "11", "请输入1 - 10间的整数！"},
        {rule(1, "1", "10"), "abc", "请输入整数！"},
        {rule(1, "1", "10"), "10", std::nullopt},
        {rule(2, "0.5", ""), "0.25", "请输入0.5 - 间的小数！"},
        {rule(3, "1", "2"), "a@b.cn", std::nullopt},
        {rule(4, "", ""), "12345", "请输入正确的手机号！"},
        {rule(7, "", ""), "www.example.com", std::nullopt},
    };
    // The text is streamed with each failure so the failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(ComposeTextRule::check(c.text, c.rule), c.message) << c.text.toStdString();
}

TEST_F(Composer, TextCommentOnATopicGoesOutAndShowsFirstAfterTheReload) {
    openTopic(8, "7");
    ASSERT_TRUE(waitForRows());
    ASSERT_TRUE(driver.tapText("写评论"));
    // Answering the topic itself puts the vote header over the composer as its top view.
    auto c = choose("图文回复");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->title(), "写评论");
    EXPECT_FALSE(c->isVideoReply);
    EXPECT_TRUE(dynamic_cast<VoteHeaderView*>(c->topView()));
    // The topic offers the box; its rule asks for 5 to 500 characters.
    EXPECT_FALSE(c->photosView()->onlyMeBtn()->isHidden());
    // Send starts disabled while there is neither text nor media.
    EXPECT_FALSE(c->sendItem()->isEnabled());

    // Two characters break the topic's 5 - 500 rule, so an alert shows and no bbsReply is sent.
    // Typing also hides the placeholder label.
    ASSERT_TRUE(driver.type(c->tv(), "还行"));
    EXPECT_TRUE(c->tv()->label()->isHidden());
    send(c);
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, "请输入5 - 500个字！");
    ASSERT_TRUE(driver.answerAlert("确认"));
    EXPECT_EQ(sandbox().requestCount("bbsReply"), 0);

    ASSERT_TRUE(driver.type(c->tv(), "，包装也很好看"));
    // Tapping the label ticks the only-me box, which arrives as only_me 1.
    ASSERT_TRUE(driver.tap(c->photosView()->onlyMeLabel()));
    send(c);
    const auto reply = waitForRequest("bbsReply");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->parameter("tid"), "8");
    EXPECT_EQ(reply->parameter("content"), "还行，包装也很好看");
    // A reply to the topic itself goes out with parent_id and to_pid both 0. Without media,
    // attachment_ids is empty and no bbsUpload request is made.
    EXPECT_EQ(reply->parameter("parent_id"), "0");
    EXPECT_EQ(reply->parameter("to_pid"), "0");
    EXPECT_EQ(reply->parameter("only_me"), "1");
    EXPECT_EQ(reply->parameter("attachment_ids"), "");
    EXPECT_EQ(sandbox().requestCount("bbsUpload"), 0);
    ASSERT_TRUE(composerClosed());

    // Back on the page, the first page comes again with the new reply on top.
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            // The first page is loaded again. The new reply is on top, carrying the demo member's
            // name from the discussion.
            return rows() > 0 && page->dataSource()[0].replyModel().content == "还行，包装也很好看";
        },
        PageTimeoutMs));
    EXPECT_EQ(page->dataSource()[0].replyModel().creator_name, "演示用户");
}

TEST_F(Composer, FourPhotosAnsweringAReplyGoUnderFourNamesAndShowFirstUnderIt) {
    openTopic(5, "7");
    ASSERT_TRUE(waitForRows());
    // Row 2 may start off screen, so it is revealed before its cell is read.
    reveal(2);
    ASSERT_TRUE(driver.waitUntil([&] { return row(2) != nullptr; }));
    // The answered reply's pid becomes the composer's parent_id.
    const int answeredPid = row(2)->replyCellFrame().replyModel().pid;
    ASSERT_TRUE(driver.tap(row(2)->views().replyBtn));
    auto c = choose("图文回复");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->replyType, IWComposeViewController::ReplyToReply);
    EXPECT_EQ(c->parent_id, QString::number(answeredPid));
    // The only-me box is hidden when answering a reply rather than the topic.
    EXPECT_TRUE(c->photosView()->onlyMeBtn()->isHidden());

    picker->answerWithImages(
        {picture(Qt::red), picture(Qt::green), picture(Qt::blue), picture(Qt::yellow)});
    ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
    ASSERT_TRUE(tapChoice("相册"));
    ASSERT_TRUE(driver.waitUntil([&] { return c->photosView()->photosArryM().size() == 4; }));
    // The picker was asked for at most 4 photos. With four chosen, the add button hides and send
    // enables.
    EXPECT_EQ(picker->photoMaximums().back(), 4);
    EXPECT_TRUE(c->photosView()->addImageBtn()->isHidden());
    EXPECT_TRUE(c->sendItem()->isEnabled());
    // Four squares in a row with their badges on their top-right corners, inside the strip.
    const double side = (c->photosView()->bounds().width() - 50) / 4;
    for (int i = 0; i < 4; ++i) {
        const ui::Rect item = c->photosView()->photosArryM()[std::size_t(i)]->frame();
        EXPECT_EQ(item, ui::Rect((side + 10) * i + 10, 5, side, side));
        EXPECT_EQ(c->photosView()->deleteBtnsArryM()[std::size_t(i)]->frame(),
                  ui::Rect(item.maxX() - 10, 0, 15, 15));
    }

    ASSERT_TRUE(driver.type(c->tv(), "四张照片"));
    send(c);
    ASSERT_TRUE(composerClosed());
    // A single bbsUpload registers all four files: file_type 1, an empty snapshot, and the names
    // joined by commas.
    const auto upload = sandbox().requestsFor("bbsUpload").back();
    EXPECT_EQ(upload.parameter("tid"), "5");
    EXPECT_EQ(upload.parameter("file_type"), "1");
    EXPECT_EQ(upload.parameter("snapshot"), "");
    const QStringList names = upload.parameter("file_name").split(',');
    ASSERT_EQ(names.size(), 4);
    // The names must differ even though they share the member id and a 14-digit stamp. The
    // optional _n suffix in the pattern allows for that.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
    static const QRegularExpression form(QStringLiteral("^10001_\\d{14}(_\\d+)?\\.jpg$"));
    for (const QString& name : names) {
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        // Each file is an object under bbs/<bbsID>/<tid>/, which is bbs/7/5/ for this topic.
        const auto object = store->object("korvane", "bbs/7/5/" + name);
        ASSERT_TRUE(object) << name.toStdString();
        EXPECT_EQ(object->contentType, "image/jpeg");
        EXPECT_FALSE(QImage::fromData(object->data, "JPEG").isNull());
    }
    // The reply carries one attachment id per photo.
    EXPECT_EQ(
        sandbox().requestsFor("bbsReply").back().parameter("attachment_ids").split(',').size(), 4);

    // The answer stands first under the answered reply, with its four photos and no reply button.
    const ReplyModel& answered = page->dataSource()[2].replyModel();
    ASSERT_FALSE(answered.commentsArryM.empty());
    // The answer is at the front of the answered reply's comments and keeps the first uploaded
    // name for its first image.
    const CommentModel& mine = answered.commentsArryM.front().commentModel();
    EXPECT_EQ(mine.content, "四张照片");
    EXPECT_EQ(mine.creator, MemberId);
    EXPECT_EQ(mine.imgsArryM.size(), 4u);
    EXPECT_EQ(mine.imgsArryM[0].filename, names[0]);
    ASSERT_TRUE(driver.waitUntil([&] { return row(2) != nullptr; }));
    const auto shown = row(2)->commentsView()->commentViews();
    ASSERT_FALSE(shown.empty());
    // The new answer's own view shows no reply button.
    EXPECT_TRUE(shown.front()->views().replyBtn->isHidden());

    // The answer is on the server too: the next load shows it under the same reply.
    const auto onServer = discussion->replyById(answeredPid);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->value("comment").toArray().last()["content"].toString(), "四张照片");
}

TEST_F(Composer, VideoAnsweringACommentIsExportedUploadedWithItsStillAndShownAfterIt) {
    const QString source = support::testFolder() + "/clip.mp4";
    ASSERT_TRUE(support::makeVideo(source, 2, {160, 120}, "blue"));
    openTopic(5, "7");
    ASSERT_TRUE(waitForRows());
    reveal(0);
    ASSERT_TRUE(driver.waitUntil([&] { return row(0) != nullptr; }));
    // The host's question under the first reply.
    CommentView* question = row(0)->commentsView()->commentViews().at(0);
    ASSERT_TRUE(driver.tap(question->views().replyBtn));
    auto c = choose("视频回复");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isVideoReply);
    EXPECT_EQ(c->replyType, IWComposeViewController::ReplyToComment);
    EXPECT_EQ(c->parent_id, "501");
    EXPECT_EQ(c->to_pid, "601");
    EXPECT_TRUE(dynamic_cast<CommentView*>(c->topView()));

    picker->answerWithMovie(QUrl::fromLocalFile(source));
    ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
    ASSERT_TRUE(tapChoice("本地视频上传"));
    // The video is read off the main thread by the tools: a slow machine takes its time.
    ASSERT_TRUE(
        driver.waitUntil([&] { return c->photosView()->photosArryM().size() == 1; }, 20000));
    // The video is asked for from the saved album, with a 30-second limit.
    EXPECT_EQ(picker->requests().back().sourceType, kit::MediaSourceType::SavedPhotosAlbum);
    EXPECT_EQ(picker->requests().back().videoMaximumDuration, 30);
    // The still: the centred square of the first frame, with the play icon in its middle.
    const ui::ImageView* still = c->photosView()->photosArryM().front();
    // The still is square and fills one of two columns: side = (width - 20) / 2 at 10,10. With a
    // 320-point strip, side is 150 and the 40-point play button sits at 55,55, centred in the
    // still's coordinates.
    EXPECT_EQ(still->image().size().width, still->image().size().height);
    const double side = (c->photosView()->bounds().width() - 20) / 2;
    EXPECT_EQ(still->frame(), ui::Rect(10, 10, side, side));
    EXPECT_EQ(c->photosView()->videoPlayBtn()->frame(),
              ui::Rect((side - 40) / 2, (side - 40) / 2, 40, 40));
    EXPECT_TRUE(c->photosView()->addImageBtn()->isHidden());

    ASSERT_TRUE(driver.type(c->tv(), "冰的"));
    send(c);
    // Allows 60 seconds for the export, both uploads and the reply.
    ASSERT_TRUE(composerClosed(60000));
    const auto upload = sandbox().requestsFor("bbsUpload").back();
    // file_type 2 marks a video. The still goes as snapshot, a .jpg named the same way as the
    // video.
    EXPECT_EQ(upload.parameter("file_type"), "2");
    const QString video = upload.parameter("file_name");
    const QString snapshot = upload.parameter("snapshot");
    EXPECT_TRUE(QRegularExpression("^10001_\\d{14}(_\\d+)?\\.mp4$").match(video).hasMatch());
    EXPECT_TRUE(QRegularExpression("^10001_\\d{14}(_\\d+)?\\.jpg$").match(snapshot).hasMatch());
    const auto object = store->object("korvane", "bbs/7/5/" + video);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, "mp4");
    // The export stays in Documents and is what the store holds.
    QFile exported(QDir(ns::Sandbox::documentsDirectory()).absoluteFilePath(video));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), object->data);
    EXPECT_TRUE(stored("bbs/7/5/" + snapshot));

    // The answer stands right after the question it answers.
    const auto& comments = page->dataSource()[0].replyModel().commentsArryM;
    // Three comments: the question, the answer placed right after it at index 1, then the
    // remaining comment.
    ASSERT_EQ(comments.size(), 3u);
    const CommentModel& mine = comments[1].commentModel();
    EXPECT_EQ(mine.content, "冰的");
    ASSERT_EQ(mine.videosArryM.size(), 1u);
    EXPECT_EQ(mine.videosArryM[0].filename, video);
    EXPECT_EQ(mine.videosArryM[0].snapshot, snapshot);
    EXPECT_TRUE(mine.showsVideo());
}

TEST_F(Composer, AnswerToACommentGoesAfterItAlsoWhenTheRepliesWereLoadedAgain) {
    openTopic(5, "7");
    ASSERT_TRUE(waitForRows());
    reveal(0);
    ASSERT_TRUE(driver.waitUntil([&] { return row(0) != nullptr; }));
    // The second comment of the first reply (pid 602) is answered.
    ASSERT_TRUE(driver.tap(row(0)->commentsView()->commentViews().at(1)->views().replyBtn));
    auto c = choose("图文回复");
    ASSERT_TRUE(c);

    // Meanwhile the page loads again and another comment now stands before the answered one.
    QJsonArray replies = discussion->replies(5);
    QJsonObject first = replies[0].toObject();
    QJsonArray comments = first["comment"].toArray();
    QJsonObject earlier = comments[0].toObject();
    earlier["pid"] = 650;
    earlier["content"] = "新来的追问";
    comments.prepend(earlier);
    first["comment"] = comments;
    replies[0] = first;
    sandbox().scriptOnce("getComments", sandbox::Reply::json(ok(replies)));
    page->pager()->headerRefresh();
    ASSERT_TRUE(driver.waitUntil(
        [&] { return page->dataSource()[0].replyModel().commentsArryM.size() == 3; }));

    ASSERT_TRUE(driver.type(c->tv(), "少冰更好喝"));
    send(c);
    ASSERT_TRUE(composerClosed());
    // to_pid still names 602, the comment that was tapped, whatever its position now.
    EXPECT_EQ(sandbox().requestsFor("bbsReply").back().parameter("to_pid"), "602");
    const auto& now = page->dataSource()[0].replyModel().commentsArryM;
    // The answer lands after 602 at index 3. to_name is taken from 602's author in the demo data.
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[2].commentModel().pid, 602);
    EXPECT_EQ(now[3].commentModel().content, "少冰更好喝");
    EXPECT_EQ(now[3].commentModel().to_name, "小鹿");
}

TEST_F(Composer, VoteThatAsksForACommentGoesOutAfterTheCommentAndTheResultsShow) {
    openTopic(9, "7");
    ASSERT_TRUE(driver.waitUntil(
        [&] { return !page->voteHeaderView()->voteChooseView()->isHidden(); }, PageTimeoutMs));
    // Picks the first option and taps vote. This topic's poll asks for a comment, so the composer
    // opens and no vote is sent yet.
    ASSERT_TRUE(driver.tap(page->voteHeaderView()->voteChooseView()->rowAt(0)->viewWithTag(
        VoteChooseView::RowButtonTag)));
    ASSERT_TRUE(driver.tap(page->voteHeaderView()->voteBtn()));
    auto c = choose("图文回复");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->hasToVote);
    EXPECT_EQ(c->pollID,
              QString::number(page->voteHeaderView()->voteHeaderFrame().voteHeaderModel().poll_id));
    EXPECT_EQ(sandbox().requestCount("bbsVote"), 0);

    ASSERT_TRUE(driver.type(c->tv(), "就叫它桂花香吧"));
    send(c);
    ASSERT_TRUE(waitForRequest("bbsReply"));
    // The notice stays up until the vote has its answer.
    EXPECT_TRUE(c->view()->viewWithTag(IWComposeViewController::UploadNoticeTag));
    // The vote follows the reply and carries the composer's pollID.
    const auto vote = waitForRequest("bbsVote");
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->parameter("poll_id"), c->pollID);
    // checked arrives as an array in the request's parameters. The single chosen option has an
    // empty other text.
    const QJsonArray checked = vote->parameters.value("checked").toArray();
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0]["other"].toString(), "");
    ASSERT_TRUE(composerClosed());
    // The page asks for the topic again and shows the results with the member's choice.
    ASSERT_TRUE(driver.waitUntil(
        [&] { return !page->voteHeaderView()->voteResultView()->isHidden(); }, PageTimeoutMs));
    // After the results show, there has still been exactly one reply.
    EXPECT_EQ(sandbox().requestCount("bbsReply"), 1);
}

namespace {

// A composer answering the host's question under the first demo reply, presented over a plain
// screen: no web engine, so failures are quick to drive.
class ComposerAlone : public Composer {
protected:
    // Builds the composer by hand, as the page would, to answer comment 601 under reply 501 using
    // the discussion's data. It presents it over an empty screen; video chooses the video kind of
    // composer.
    std::shared_ptr<IWComposeViewController> open(bool video) {
        const QJsonObject question = discussion->replyById(501)->value("comment")[0].toObject();
        CommentFrame frame;
        frame.setCommentModel(CommentModel::modelWithDic(question));
        auto c = std::make_shared<IWComposeViewController>();
        c->replyType = IWComposeViewController::ReplyToComment;
        c->titleString = "回复";
        c->placeHolder = "回复主持人";
        c->tid = "5";
        c->bbsID = "7";
        c->parent_id = "501";
        c->to_pid = "601";
        c->toName = "主持人";
        c->commentFrame = frame;
        opener = std::make_shared<ui::ViewController>();
        driver.showInNavigation(opener);
        IWComposeViewController::present(opener.get(), c, video);
        driver.settle();
        return c;
    }
    void addPhoto(const std::shared_ptr<IWComposeViewController>& c, const QColor& color) {
        picker->answerWithImages({picture(color)});
        ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
        ASSERT_TRUE(tapChoice("相册"));
        ASSERT_TRUE(driver.waitUntil([&] { return !c->photosView()->photosArryM().empty(); }));
    }
    void addVideo(const std::shared_ptr<IWComposeViewController>& c, const QString& path) {
        // A one-unit clip made at the given path just before it is picked.
        ASSERT_TRUE(support::makeVideo(path, 1));
        picker->answerWithMovie(QUrl::fromLocalFile(path));
        ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
        ASSERT_TRUE(tapChoice("本地视频上传"));
        // Read off the main thread by the tools: a slow machine takes its time.
        ASSERT_TRUE(
            driver.waitUntil([&] { return !c->photosView()->photosArryM().empty(); }, 20000));
    }

    std::shared_ptr<ui::ViewController> opener;
};

} // namespace

TEST_F(ComposerAlone, EveryFailureBeforeTheReplyLeavesItUsableAndSaysWhy) {
    const sandbox::Reply noToken = sandbox::Reply::json({{"code", 0}, {"txt", "无权上传"}});
    struct Case {
        const char* name;
        bool video;
        std::function<void(const QString& clip)> arrange;
        QString told;
        // An alertTag of 0 is a plain alert; LoginFailureAlertTag marks the log-in alert.
        int alertTag; // -1: a notice, not an alert
    };
    const std::vector<Case> cases = {
        {"photo upload refused", false,
         [&](const QString&) { sandbox().script("getCSToken", noToken); }, "上传出错", -1},
        {"upload not registered", false,
         [&](const QString&) {
             scriptJson("bbsUpload", {{"code", 0}, {"txt", "文件未上传"}});
         },
         "文件未上传", -1},
        {"registration without the attachments' ids", false,
         [&](const QString&) {
             scriptJson("bbsUpload", {{"code", 1}, {"txt", "成功"}, {"data", QJsonObject{}}});
         },
         "上传出错", -1},
        {"registration failed on the way", false,
         [&](const QString&) {
             scriptJson("bbsUpload", {{"code", 1}}, 500);
         },
         "Request failed: internal server error (500)", -1},
        {"log-in expired at registration", false,
         [&](const QString&) {
             scriptJson("bbsUpload", {{"code", -1}, {"txt", "登录已过期"}});
         },
         "登录已过期", BaseViewController::LoginFailureAlertTag},
        {"video gone before its export", true, [](const QString& clip) { QFile::remove(clip); },
         "AVAsset doesn't support mp4 quality", 0},
        {"video upload refused", true,
         [&](const QString&) { sandbox().script("getCSToken", noToken); }, "上传出错", -1},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts from the demo's answers, and arrange changes a single step.
        sandbox().clearScripts();
        auto c = open(k.video);
        // Each case gets its own clip name, so a file removed in an earlier case is never reused.
        const QString clip = support::testFolder() + QStringLiteral("/clip%1.mp4").arg(++n);
        if (k.video)
            addVideo(c, clip);
        else
            addPhoto(c, Qt::red);
        ASSERT_TRUE(driver.type(c->tv(), "看看"));
        // arrange runs after the media is in and the text is typed, so the failure hits the send
        // chain. For the removed video, the file goes after its still was made and before the
        // export.
        k.arrange(clip);
        send(c);
        if (k.alertTag >= 0) {
            ASSERT_TRUE(driver.waitForAlert(20000));
            EXPECT_EQ(driver.topAlert()->message, k.told);
            EXPECT_EQ(driver.topAlert()->tag, k.alertTag);
            // Dismissed through the alert view at button 0 without animation.
            driver.topAlertView()->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(k.told); }, 20000));
        }
        // The composer stays presented and usable, and no bbsReply went out.
        EXPECT_TRUE(usableAgain(c));
        EXPECT_EQ(composer(), c);
        EXPECT_EQ(sandbox().requestCount("bbsReply"), 0);
        // Removing the root ends this case's screens before the next case opens.
        driver.setRoot(nullptr);
        driver.settle();
    }
}

TEST_F(ComposerAlone, RetryAfterAFailedUploadSendsOnlyTheNewNames) {
    auto c = open(false);
    addPhoto(c, Qt::red);
    addPhoto(c, Qt::green);
    // Signing is refused for this first send only; the scripts are cleared before the retry.
    sandbox().script("getCSToken", sandbox::Reply::json({{"code", 0}}));
    send(c);
    ASSERT_TRUE(usableAgain(c));
    // After the refusal, the composer holds one name.
    EXPECT_EQ(c->imageNamesArryM().size(), 1);

    sandbox().clearScripts();
    send(c);
    ASSERT_TRUE(composerClosed());
    const QStringList names =
        sandbox().requestsFor("bbsUpload").back().parameter("file_name").split(',');
    // The retry registers both photos, and each named object is in the store.
    ASSERT_EQ(names.size(), 2);
    for (const QString& name : names)
        EXPECT_TRUE(stored("bbs/7/5/" + name)) << name.toStdString();
}

TEST_F(ComposerAlone, FailedReplyKeepsTextAndMediaAndSendsThemAgainWithoutNewUploads) {
    struct Case {
        const char* name;
        bool video;
        std::function<void()> arrange;
        QString told;      // the alert's message
        // 1 when the reply failed, because the registration is reused. 2 when the registration
        // itself was refused and must be made again.
        int registrations; // "bbsUpload" requests once the second send is through
    };
    const std::vector<Case> cases = {
        {"reply refused", false,
         [&] {
             scriptJson("bbsReply", {{"code", 0}, {"txt", "内容含有敏感词"}});
         },
         "内容含有敏感词", 1},
        {"reply lost on the way", false,
         [&] {
             scriptJson("bbsReply", {{"code", 1}}, 500);
         },
         "Request failed: internal server error (500)", 1},
        {"registration refused", false,
         [&] {
             scriptJson("bbsUpload", {{"code", 0}, {"txt", "文件未上传"}});
         },
         QString(), 2},
        {"video reply refused", true,
         [&] {
             scriptJson("bbsReply", {{"code", 0}, {"txt", "稍后再试"}});
         },
         "稍后再试", 1},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sandbox().clearScripts();
        sandbox().clearRequests();
        auto c = open(k.video);
        if (k.video) {
            addVideo(c, support::testFolder() + QStringLiteral("/again%1.mp4").arg(++n));
        } else {
            addPhoto(c, Qt::red);
            addPhoto(c, Qt::blue);
            ASSERT_TRUE(
                driver.waitUntil([&] { return c->photosView()->photosArryM().size() == 2; }));
        }
        const int items = int(c->photosView()->photosArryM().size());
        ASSERT_TRUE(driver.type(c->tv(), "第二次也要发出去"));
        k.arrange();
        send(c);
        // An empty told means the refusal shows as a notice with the server's text, not as an
        // alert.
        if (k.told.isEmpty()) {
            EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText("文件未上传"); }, 20000));
        } else {
            ASSERT_TRUE(driver.waitForAlert(20000));
            EXPECT_EQ(driver.topAlert()->title, "警告");
            EXPECT_EQ(driver.topAlert()->message, k.told);
            ASSERT_TRUE(driver.answerAlert("确认"));
        }
        ASSERT_TRUE(usableAgain(c));
        EXPECT_EQ(composer(), c) << "the composer stays";
        EXPECT_EQ(c->tv()->text(), "第二次也要发出去");
        EXPECT_EQ(int(c->photosView()->photosArryM().size()), items);
        // Counts taken before the retry, so the retry can be shown to add no signing and no stored
        // object.
        const int signings = sandbox().requestCount("getCSToken");
        const QStringList objects = store->objectNames();
        const auto firstReplies = sandbox().requestsFor("bbsReply");

        sandbox().clearScripts();
        send(c);

        ASSERT_TRUE(composerClosed());
        EXPECT_EQ(sandbox().requestCount("getCSToken"), signings) << "nothing uploaded again";
        EXPECT_EQ(store->objectNames(), objects);
        EXPECT_EQ(sandbox().requestCount("bbsUpload"), k.registrations);
        const auto replies = sandbox().requestsFor("bbsReply");
        // Exactly one more bbsReply. It carries the same attachment ids as the failed one when
        // there was a failed reply; a refused registration sends no reply first.
        ASSERT_EQ(replies.size(), firstReplies.size() + 1);
        EXPECT_EQ(replies.back().parameter("content"), "第二次也要发出去");
        EXPECT_FALSE(replies.back().parameter("attachment_ids").isEmpty());
        if (!firstReplies.isEmpty()) {
            EXPECT_EQ(replies.back().parameter("attachment_ids"),
                      firstReplies.back().parameter("attachment_ids"));
        }
        driver.setRoot(nullptr);
        driver.settle();
    }
}

TEST_F(ComposerAlone, FailedVoteAfterTheReplyIsTheOnlyThingSentAgain) {
    auto c = open(false);
    c->hasToVote = true;
    c->pollID = "51";
    // The vote is set by hand: poll 51, choice 2, no other text.
    c->voteArryM = {VoteChoice{2, ""}};
    ASSERT_TRUE(driver.type(c->tv(), "投海盐芝士"));
    scriptJson("bbsVote", {{"code", -1}, {"txt", "登录已过期"}});
    send(c);
    ASSERT_TRUE(driver.waitForAlert());
    // A log-in refusal on the vote shows the composer's own log-in alert tag.
    EXPECT_EQ(driver.topAlert()->tag, IWComposeViewController::LoginExpiredAlertTag);
    driver.topAlertView()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(usableAgain(c));

    scriptJson("bbsVote", {{"code", 1}}, 500);
    send(c);
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, "警告");
    ASSERT_TRUE(driver.answerAlert("确认"));
    ASSERT_TRUE(usableAgain(c));

    sandbox().clearScripts();
    send(c);
    ASSERT_TRUE(composerClosed());
    // Three votes and one reply: after the reply succeeded, each retry sends only the vote.
    EXPECT_EQ(sandbox().requestCount("bbsReply"), 1);
    EXPECT_EQ(sandbox().requestCount("bbsVote"), 3);
    EXPECT_EQ(sandbox().requestsFor("bbsVote").back().parameter("poll_id"), "51");
}

TEST_F(ComposerAlone, CameraThatIsNotThereOpensNothingAndTheSamePhotoIsNotTakenTwice) {
    auto c = open(false);
    ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
    ASSERT_TRUE(tapChoice("拍照"));
    // The scripted picker has no camera until told otherwise, so only a notice shows and no picker
    // request is made.
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText("没有可用的相机"); }));
    EXPECT_TRUE(picker->requests().empty());

    picker->setCameraAvailable(true);
    const ui::Image photo = picture(Qt::magenta);
    for (int i = 0; i < 2; ++i) {
        // The same image is answered both times. Each round waits for the composer to be on top
        // again.
        picker->answerWithImage(photo);
        // Once the notice or the picker before has gone, the add button takes the tap.
        ASSERT_TRUE(driver.waitUntil([&] { return driver.tap(c->photosView()->addImageBtn()); }));
        ASSERT_TRUE(tapChoice("拍照"));
        ASSERT_TRUE(
            driver.waitUntil([&] { return picker->requests().size() == std::size_t(i + 1); }));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.topController() == c; }));
    }
    EXPECT_EQ(picker->requests().back().sourceType, kit::MediaSourceType::Camera);
    EXPECT_TRUE(picker->requests().back().allowsEditing);
    // The second, identical photo brings a one-button alert, and the strip keeps a single photo.
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->buttons, QStringList{"确定"});
    EXPECT_EQ(c->photosView()->photosArryM().size(), 1u);
}

TEST_F(ComposerAlone, LeavingAsksOnlyWhenSomethingWasWrittenAndTheStripFollowsRemovals) {
    auto c = open(true);
    EXPECT_EQ(c->title(), "回复");
    EXPECT_EQ(c->tv()->label()->text(), "回复主持人");
    EXPECT_FALSE(c->tv()->label()->isHidden());
    addVideo(c, support::testFolder() + "/leave.mp4");
    EXPECT_TRUE(c->sendItem()->isEnabled());
    // Removing the still forgets the video, and "发布" follows the (empty) text again.
    ASSERT_TRUE(driver.tap(c->photosView()->deleteBtnsArryM().front()));
    EXPECT_TRUE(c->photosView()->photosArryM().empty());
    EXPECT_FALSE(c->videoBeforeConvert().isValid());
    EXPECT_FALSE(c->sendItem()->isEnabled());
    EXPECT_FALSE(c->photosView()->addImageBtn()->isHidden());

    // A single space counts as written, so leaving asks first.
    ASSERT_TRUE(driver.type(c->tv(), " "));
    c->cancelItem()->trigger();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, "确定退出此次编辑吗？");
    ASSERT_TRUE(driver.answerAlert("取消"));
    EXPECT_EQ(composer(), c);
    c->cancelItem()->trigger();
    ASSERT_TRUE(driver.answerAlert("确定"));
    EXPECT_TRUE(composerClosed());

    // With nothing written, leaving closes at once and shows no alert.
    auto empty = open(false);
    empty->cancelItem()->trigger();
    EXPECT_TRUE(composerClosed());
    EXPECT_FALSE(driver.topAlert());
}

namespace {

// Saves the window as `name` in the test's folder and, when POLLMINT_SCREENS_DIR is set, there.
void keepScreenshot(const support::ScreenDriver& driver, const QString& name) {
    driver.settle();
    ASSERT_FALSE(driver.keepScreenshot(name).isNull());
}

// The colour at a point of a view, in points.
QColor colourAt(ui::View* view, double x, double y) {
    const QImage image = view->grab().toImage();
    // The grab may be larger than the view in points. scale = image width / view width converts
    // points to pixels; a 640-pixel grab of a 320-point view gives 2.
    const double scale = image.width() / view->bounds().width();
    return image.pixelColor(int(x * scale), int(y * scale));
}

} // namespace

TEST_F(Composer, ScreenshotsOfPhotosOnATopicAndTheNewReplyOnItsPage) {
    openTopic(8, "7");
    ASSERT_TRUE(waitForRows());
    ASSERT_TRUE(driver.tapText("写评论"));
    auto c = choose("图文回复");
    ASSERT_TRUE(c);
    // The description measured: the text stands 5 points under the band.
    ASSERT_TRUE(driver.waitUntil(
        [&] { return c->tv()->frame().y() == c->sepView()->frame().maxY() + 5; }, PageTimeoutMs));
    picker->answerWithImages({picture(QColor(243, 74, 81)), picture(QColor(143, 175, 31)),
                              picture(QColor(60, 120, 220))});
    ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
    ASSERT_TRUE(tapChoice("相册"));
    ASSERT_TRUE(driver.waitUntil([&] { return c->photosView()->photosArryM().size() == 3; }));
    ASSERT_TRUE(driver.type(c->tv(), "收到货了，三种口味都试了，照片如下"));
    ASSERT_TRUE(driver.tap(c->photosView()->onlyMeBtn()));

    // What the strip draws: the photos, the red badge on the first one's corner, the add button
    // after the third, the ticked box under them.
    IWComposePhotosView* strip = c->photosView();
    const ui::Rect first = strip->photosArryM()[0]->frame();
    EXPECT_EQ(colourAt(strip, first.midX(), first.midY()), QColor(243, 74, 81));
    const ui::Rect third = strip->photosArryM()[2]->frame();
    EXPECT_EQ(colourAt(strip, third.midX(), third.midY()), QColor(60, 120, 220));
    const ui::Rect add = strip->addImageBtn()->frame();
    EXPECT_EQ(add.x(), third.maxX() + 10);
    EXPECT_FALSE(strip->addImageBtn()->isHidden());
    const ui::Rect badge = strip->deleteBtnsArryM()[0]->frame();
    // Sampled 4 points left of the badge's centre; the sample only has to be mostly red.
    const QColor badgeColour = colourAt(strip, badge.midX() - 4, badge.midY());
    EXPECT_GT(badgeColour.red(), 200);
    EXPECT_LT(badgeColour.green(), 120);
    const ui::Rect box = strip->onlyMeBtn()->frame();
    // The box is 15x15 at x 10, 5 points under the add button. The label starts at 27, 2 points
    // past the box's right edge at 25, and 2 points higher.
    EXPECT_EQ(box, ui::Rect(10, add.maxY() + 5, 15, 15));
    EXPECT_EQ(strip->onlyMeLabel()->frame(), ui::Rect(27, box.y() - 2, 100, 20));
    EXPECT_TRUE(strip->onlyMe());
    // The ticked box shows red near its corner.
    EXPECT_GT(colourAt(strip, box.x() + 3, box.y() + 3).red(), 200);
    keepScreenshot(driver, "compose-photos.png");

    send(c);
    ASSERT_TRUE(composerClosed());
    ASSERT_TRUE(driver.waitUntil(
        [&] { return rows() > 0 && page->dataSource()[0].replyModel().imgsArryM.size() == 3; },
        PageTimeoutMs));
    // Scrolls to the table's top plus 45 points from the smallest offset, so that row 0's photos
    // come on screen.
    page->scrollView()->setContentOffset(
        {0, page->scrollView()->minimumContentOffset().y + page->tableView()->frame().y() + 45},
        false);
    driver.settle();
    // The uploaded photos come back from the image host.
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            // Met only when all three photo views show exactly the image the memory cache holds
            // for their URLs, that is, once the image host's downloads have arrived.
            ReplyCell* mine = row(0);
            if (!mine)
                return false;
            for (int i = 0; i < 3; ++i) {
                IWPhotoView* photo = mine->views().photosView->photoViewAt(i);
                const ui::Image cached =
                    kit::ImageCache::shared().imageFromMemory(kit::imageURL(photo));
                if (cached.isNull() || !(photo->image() == cached))
                    return false;
            }
            return true;
        },
        PageTimeoutMs));
    keepScreenshot(driver, "topic-new-reply.png");
}

TEST_F(ComposerAlone, ScreenshotOfAVideoAnswer) {
    auto c = open(true);
    addVideo(c, support::testFolder() + "/shot.mp4");
    ASSERT_TRUE(driver.type(c->tv(), "我平时都是加冰喝的，视频里是我的做法"));
    keepScreenshot(driver, "compose-video.png");
}

TEST_F(ComposerAlone, PublishTappedTwiceAndDuringItsChainSendsOnce) {
    auto c = open(false);
    addPhoto(c, Qt::red);
    ASSERT_TRUE(driver.type(c->tv(), "看 看"));
    const QByteArray html = "text/html; charset=utf-8";
    // bbsReply is scripted to refuse with "稍后再试", served as HTML; the last two arguments set the
    // response's content type and its extra parameter.
    scriptJson("bbsReply", {{"code", 0}, {"txt", "稍后再试"}}, 200, html, 300);
    // Sends are triggered twice at once, once between upload and reply, and once during the reply.
    // Each request is still counted only once.
    c->sendItem()->trigger();
    c->sendItem()->trigger(); // a double tap
    ASSERT_TRUE(waitForRequest("bbsUpload", 20000));
    c->sendItem()->trigger(); // between the upload and the reply
    ASSERT_TRUE(waitForRequest("bbsReply"));
    // The blank inside the text is sent exactly as typed.
    EXPECT_EQ(waitForRequest("bbsReply")->parameter("content"), QStringLiteral("看 看"));
    c->sendItem()->trigger(); // during the reply
    // The refusal keeps the composer, its text and photo for another try.
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText("稍后再试"); }));
    driver.settle();
    EXPECT_EQ(sandbox().requestCount("bbsUpload"), 1);
    EXPECT_EQ(sandbox().requestCount("bbsReply"), 1);
}

TEST_F(ComposerAlone, AVideoTheToolsCannotReadIsRefusedWithANoticeNotTakenAsZeroSeconds) {
    auto c = open(true);
    const QString path = support::testFolder() + QStringLiteral("/unreadable.mp4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' that the tools cannot read as a video.
    file.write(QByteArray(4096, 'x'));
    file.close();
    picker->answerWithMovie(QUrl::fromLocalFile(path));
    ASSERT_TRUE(driver.tap(c->photosView()->addImageBtn()));
    ASSERT_TRUE(tapChoice("本地视频上传"));

    // The unreadable video is refused with a notice, and the strip stays empty.
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText("无法读取该视频"); }, 20000));
    EXPECT_TRUE(c->photosView()->photosArryM().empty());
}
