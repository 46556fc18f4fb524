// Reply and comment rows on the topic page: what each post shows, the reply buttons, the
// thumbnails with the photo browser, the video's player, the table's size, and the screenshots.
#include "CommunityFixture.h"

#include "common/records/PictureAddress.h"
#include "community/CommentView.h"
#include "community/CommentsView.h"
#include "community/DiscussionAddress.h"
#include "community/ReplyTarget.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/services/MoviePlayer.h"
#include "platform/ui/TableView.h"
#include "sandbox/Discussion.h"
#include "sandbox/ImageHost.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Builds the smallest reply record the page reads: a fixed avatar file "a.jpg" and a fixed
// created_time, so the avatar address checked later is always image/avatar/a.jpg with its size
// suffix.
QJsonObject post(int pid, int creator, const QString& name, const QString& content) {
    return {{"pid", pid},        {"creator", creator}, {"creator_name", name},
            {"avatar", "a.jpg"}, {"content", content}, {"created_time", 1701900000}};
}

// A comment is a post with fixed content plus the four fields that tie it to its thread: parent_id
// is the reply's pid, to_mid and to_name name who it answers, and is_host is 1 for the host's own
// comments in these tests.
QJsonObject comment(int pid, int parent, int creator, const QString& name, int toMid,
                    const QString& toName, int host) {
    QJsonObject c = post(pid, creator, name, "为什么?");
    c.insert("parent_id", parent);
    c.insert("to_mid", toMid);
    c.insert("to_name", toName);
    c.insert("is_host", host);
    return c;
}

// Filenames count from 1, so photos(3) gives p1.jpg, p2.jpg and p3.jpg; the thumbnail and browser
// checks below rely on p1 being first and p3 being third.
QJsonArray photos(int n) {
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list.append(QJsonObject{{"filename", QStringLiteral("p%1.jpg").arg(i)}});
    return list;
}

// Each test scripts the server's answers, opens the topic page and then reads its table cells
// directly through row().
class ReplyRows : public CommunityFixture {
protected:
    // The topic's page with `replies` as its only page.
    void openWith(const QJsonArray& replies) {
        // Both answers are scripted before openTopic because opening the page is what sends the
        // detail and comments requests.
        scriptJson("getTopicDetail", ok(topicDetail("奶茶", "<p>说说看</p>")));
        scriptJson("getComments", ok(replies));
        openTopic();
        // Waits on the table's row count rather than on the request, so the rows exist before
        // row() asks for them; an empty replies array waits for zero rows.
        ASSERT_TRUE(driver.waitUntil([&] {
            return page->tableView() &&
                   page->tableView()->numberOfRowsInSection(0) == int(replies.size());
        }));
        driver.settle();
    }
    // The dynamic_cast yields null for any cell that is not a ReplyCell, which is why the tests
    // ASSERT on the result before using it.
    ReplyCell* row(int index) {
        return dynamic_cast<ReplyCell*>(page->tableView()->cellForRowAtIndexPath(
            ui::IndexPath::indexPathForRowInSection(index, 0)));
    }
};

} // namespace

// The first post is the member's own, carrying the host's question to the member (is_host 1) and
// the member's answer to the host; the second post belongs to someone else.
TEST_F(ReplyRows, PostsShowTheirWordsAndOnlyOthersPostsTakeAnAnswer) {
    QJsonObject mine = post(1, MemberId, "演示用户", "很好喝");
    mine.insert("comment", QJsonArray{comment(11, 1, 300, "主持人", MemberId, "演示用户", 1),
                                      comment(12, 1, MemberId, "演示用户", 300, "主持人", 0)});
    openWith({mine, post(2, 20001, "小鹿", "一般")});

    ReplyCell* own = row(0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->views().contentLabel->text(), "很好喝");
    // The member cannot answer their own post, so its reply button is hidden, while row 1, another
    // member's post, keeps it shown.
    EXPECT_TRUE(own->views().replyBtn->isHidden());
    // The avatar address is the sandbox root, then image/avatar/, the file name and the "@!w120"
    // width suffix.
    EXPECT_EQ(kit::imageURL(own->views().avatarImageView),
              QUrl(sandbox().rootUrl() + "image/avatar/a.jpg@!w120"));
    const auto comments = own->commentsView()->commentViews();
    ASSERT_EQ(comments.size(), 2u);
    // The host's comment is labelled as a follow-up question and can be answered; the member's own
    // comment is labelled as a reply and has no button.
    EXPECT_EQ(comments[0]->replyTextLabel()->text(), "追问");
    EXPECT_FALSE(comments[0]->views().replyBtn->isHidden());
    EXPECT_EQ(comments[1]->replyTextLabel()->text(), "回复");
    EXPECT_TRUE(comments[1]->views().replyBtn->isHidden());
    // The comments block must sit exactly where the cell's frame object computed it, so the layout
    // math and the placed views agree.
    EXPECT_EQ(own->commentsView()->frame(), own->replyCellFrame().commentsViewF());
    EXPECT_FALSE(row(1)->views().replyBtn->isHidden());
}

// Row 1 holds another member's post with an ordinary comment and the host's comment, and row 0 is
// a filler post, so the table position in the payload is 1, not 0.
TEST_F(ReplyRows, CommentsReplyButtonPostsItsTarget) {
    QJsonObject other = post(1, 20001, "小鹿", "很好喝");
    other.insert("comment", QJsonArray{comment(11, 1, 20002, "阿木", 20001, "小鹿", 0),
                                       comment(12, 1, 300, "主持人", 20001, "小鹿", 1)});
    openWith({post(9, 20003, "晴天", "嗯"), other});
    QObject context;
    std::vector<std::pair<QString, QVariantMap>> posted;
    // Both notification names are observed so the test can tell which kind of reply the button
    // chose; context owns the observers.
    for (const QString& name :
         {ReplyTarget::NormalCommentReply, ReplyTarget::AskingFurtherInforReply})
        ns::NotificationCenter::defaultCenter().addObserver(
            &context, name, [&posted, name](const ns::Notification& n) {
                posted.emplace_back(name, n.object.toMap());
            });

    // Scrolled to the row, as a member would.
    const ui::Rect rect = page->tableView()->rectForRowAtIndexPath({1, 0});
    page->scrollView()->setContentOffset({0, page->scrollView()->minimumContentOffset().y +
                                                 page->tableView()->frame().minY() + rect.minY()});
    driver.settle();
    const auto comments = row(1)->commentsView()->commentViews();
    // comments[1] is the host's comment, pid 12 with is_host 1.
    ASSERT_TRUE(driver.tap(comments[1]->views().replyBtn));
    ASSERT_EQ(posted.size(), 1u);
    // Outside the follow-up page a host's question is answered like any comment.
    EXPECT_EQ(posted[0].first, ReplyTarget::NormalCommentReply);
    // Every value is sent as a string: parent_id is the reply's pid, to_pid the tapped comment's
    // pid, the two positions are the row and the comment's index, and IsFirstClass is "0" because
    // the target is a comment, not a top-level post. Key names stand as the code sends them.
    const QVariantMap expected{{"parent_id", "1"},
                               {"to_pid", "12"},
                               {"bbsID", "7"},
                               {"PostionInTablView", "1"},
                               {"PostionInCommentsArry", "1"},
                               {"ToName", "主持人"},
                               {"IsFirstClass", "0"}};
    EXPECT_EQ(posted[0].second, expected);
}

// Five photos are attached, but the grid shows only four of them.
TEST_F(ReplyRows, ThumbnailsShowFourAndOpenTheBrowserOnTheFullPhotos) {
    QJsonObject five = post(1, 20001, "小鹿", "照片");
    five.insert("is_img", 1);
    five.insert("img", photos(5));
    openWith({five});
    IWPhotosView* grid = row(0)->views().photosView;
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->shownCount(), 4);
    // The fourth thumbnail sits at 110,110 and is 100 points square.
    EXPECT_EQ(grid->photoViewAt(3)->frame(), ui::Rect(110, 110, 100, 100));
    // A thumbnail address carries the board and topic numbers 7 and 5, the file name and the
    // "@!w180" size suffix.
    EXPECT_EQ(kit::imageURL(grid->photoViewAt(0)),
              QUrl(sandbox().rootUrl() + "image/bbs/7/5/p1.jpg@!w180"));

    // Tapping the third thumbnail opens a single browser over the four shown photos, starting at
    // index 2. Its addresses are the full photos under static/korvane, with no size suffix.
    ASSERT_TRUE(driver.tap(grid->photoViewAt(2)));
    auto browsers = driver.findAll<kit::PhotoBrowser>();
    ASSERT_EQ(browsers.size(), 1u);
    EXPECT_EQ(browsers[0]->count(), 4);
    EXPECT_EQ(browsers[0]->currentIndex(), 2);
    EXPECT_EQ(browsers[0]->urls()[2], QUrl(sandbox().rootUrl() + "static/korvane/bbs/7/5/p3.jpg"));
    // The counter is one-based, so index 3 of 4 reads "4/4".
    browsers[0]->setCurrentIndex(3);
    EXPECT_TRUE(driver.hasText("4/4"));
    // A tap on the browser itself dismisses it, and settle lets the dismissal finish before the
    // count is checked.
    ASSERT_TRUE(driver.tap(browsers[0]));
    driver.settle();
    EXPECT_TRUE(driver.findAll<kit::PhotoBrowser>().empty());
}

// The post has both two photos and a video; the video wins, so the photo grid is hidden and the
// play badge shows over the snapshot.
TEST_F(ReplyRows, VideoOpensThePlayerFromTheTopmostScreenWhichSaysWhenItCannotPlay) {
    QJsonObject video = post(1, 20001, "阿木", "视频");
    video.insert("is_img", 1);
    video.insert("img", photos(2));
    video.insert("video", QJsonArray{QJsonObject{{"filename", "v1.mp4"}, {"snapshot", "v1.jpg"}}});
    openWith({video});
    VideoImageView* still = row(0)->views().videoView;
    EXPECT_TRUE(row(0)->views().photosView->isHidden());
    EXPECT_FALSE(still->videoPlay()->isHidden());
    EXPECT_EQ(kit::imageURL(still->videoShot()),
              QUrl(sandbox().rootUrl() + "static/korvane/bbs/7/5/v1.jpg"));

    // Something already presented: the player goes on top of it.
    auto sheet = std::make_shared<ui::ViewController>();
    page->presentViewController(sheet, false, {});
    driver.settle();
    still->play();
    driver.settle();
    const auto chain = driver.presentedChain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1], sheet);
    auto player = std::dynamic_pointer_cast<svc::MoviePlayerViewController>(chain[2]);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL(), QUrl(sandbox().rootUrl() + "static/korvane/bbs/7/5/v1.mp4"));
    // The store holds no such video: the player says it cannot play it.
    EXPECT_TRUE(driver.waitUntil(
        [&] { return driver.hasText(svc::MoviePlayerViewController::CannotPlayText); }, 20000));
    // Tapping "完成" closes only the player, leaving root and sheet.
    ASSERT_TRUE(driver.tapText("完成"));
    driver.settle();
    EXPECT_EQ(driver.presentedChain().size(), 2u);
}

// A single short row is far below the minimum, so the table stays at exactly 350.
TEST_F(ReplyRows, TableIsAtLeast350HighAndAddsRoomBelowLongerPages) {
    openWith({post(1, 20001, "小鹿", "短")});
    EXPECT_DOUBLE_EQ(page->tableView()->frame().height(), 350);

    QJsonArray many;
    for (int i = 0; i < 10; ++i)
        many.append(post(i + 1, 20001, "小鹿", QString(60, QChar(0x597D))));
    // Clearing the root and settling tears down the first page, so openWith builds a fresh page
    // instead of reusing the old table.
    driver.setRoot(nullptr);
    driver.settle();
    openWith(many);
    double sum = 0;
    // The expected height is summed from the row frames the page computed, not from fixed numbers,
    // so it follows any change to the row layout.
    for (const auto& frame : page->dataSource())
        sum += frame.cellHeight();
    // The sum must exceed 350; otherwise the minimum would apply and the formula below would not
    // be tested.
    ASSERT_GT(sum, 350);
    // The rows and the 60-point "评论区" band above them, with room below.
    EXPECT_DOUBLE_EQ(page->tableView()->frame().height(), sum + 60 + 35);
    // The scroll content must reach at least the table's bottom, or the last rows could not be
    // scrolled into view.
    EXPECT_GE(page->scrollView()->contentSize().height, page->tableView()->frame().maxY());
}

TEST(DiscussionAddresses, NamesAreEncodedOrRefused) {
    struct Case {
        QString name;
        bool safe;
    };
    // Spaces, '#' and non-ASCII names pass; an empty name, a parent step, either kind of slash and
    // a colon as in a scheme are all refused.
    for (const Case& c : std::vector<Case>{{"a.jpg", true},
                                           {"我的 照片#1.jpg", true},
                                           {"", false},
                                           {"../etc/passwd", false},
                                           {"a/b.jpg", false},
                                           {"a\\b.jpg", false},
                                           {"http:x", false}})
        EXPECT_EQ(PictureAddress::isSafeName(c.name), c.safe) << c.name.toStdString();
    // The image host comes from POLLMINT_IMAGE_HOST. EXPECT rather than ASSERT keeps the test
    // running through to qunsetenv, so the host does not carry over into later tests.
    qputenv("POLLMINT_IMAGE_HOST", "http://img.example/");
    // The name is percent-encoded as UTF-8, with the space as %20 and '#' as %23, while the
    // "@!w120" suffix is appended as is.
    EXPECT_EQ(PictureAddress::avatar("我 #1.jpg").toEncoded(),
              "http://img.example/avatar/%E6%88%91%20%231.jpg@!w120");
    // A ".." topic part is refused by giving an empty address rather than a path outside the
    // board.
    EXPECT_TRUE(DiscussionAddress::thumbnail("7", "..", "a.jpg").isEmpty());
    qunsetenv("POLLMINT_IMAGE_HOST");
}

TEST_F(ReplyRows, ScreenshotsOfATopicWithItsVoteAndItsReplies) {
    // The demo's topic, pictures and video, as scripts/run serves them.
    const QString data = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
    // The object store serves the demo media, and the image host reads from that store; preload
    // must find more than five files.
    auto store = sandbox::ObjectStore::installOn(sandbox());
    sandbox::ImageHost::installOn(sandbox(), store);
    ASSERT_GT(sandbox::ImageHost::preload(*store, data + "/media"), 5);
    // The fixture's scripted answers are cleared so the discussion data on disk answers the
    // requests instead.
    sandbox().clearScripts();
    sandbox::Discussion::installOn(sandbox(), data + "/discussion");
    openTopic(5, "7");
    ASSERT_TRUE(waitForHeaderMeasured());
    ASSERT_TRUE(driver.waitUntil([&] { return page->dataSource().size() == 10; }));
    ReplyCell* first = nullptr;
    // The screenshot waits until the first thumbnail both has its image and is in the memory
    // cache, so the picture is on screen when the shot is taken.
    ASSERT_TRUE(driver.waitUntil([&] {
        first = dynamic_cast<ReplyCell*>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        return first && !first->views().photosView->photoViewAt(0)->image().isNull() &&
               kit::ImageCache::shared()
                       .imageFromMemory(kit::imageURL(first->views().photosView->photoViewAt(0)))
                       .isNull() == false;
    }));

    // The first shot is taken at the top for the vote; the second is scrolled past the header plus
    // 40 points to reach the replies.
    const std::vector<std::pair<QString, double>> shots = {
        {"topic-vote.png", 0}, {"topic-replies.png", page->headerViewHeight() + 40}};
    for (const auto& [name, offset] : shots) {
        page->scrollView()->setContentOffset(
            {0, page->scrollView()->minimumContentOffset().y + offset});
        driver.settle();
        const QImage shot = driver.keepScreenshot(name);
        ASSERT_FALSE(shot.isNull());
        // The check compares width times 568 with height times 320, which tests the 320 by 568
        // shape without dividing.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
    }
}

// Only the store is installed here. The navigation root gives presentFromTopmost a screen to
// present from, and a frame appearing in "moviePicture" with no failure text shows that the video
// played.
TEST_F(ReplyRows, PlayerShowsTheFramesOfAVideoItCanPlay) {
    auto store = sandbox::ObjectStore::installOn(sandbox());
    sandbox::ImageHost::preload(*store, QStringLiteral(POLLMINT_SANDBOX_DIR "/data/media"));
    driver.showInNavigation(std::make_shared<ui::ViewController>());
    auto player = svc::MoviePlayerViewController::presentFromTopmost(
        QUrl(sandbox().rootUrl() + "static/korvane/bbs/7/5/v1.mp4"));
    ASSERT_TRUE(player);
    auto* picture = dynamic_cast<ui::ImageView*>(driver.findByObjectName("moviePicture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(driver.waitUntil([&] { return !picture->image().isNull(); }, 20000));
    EXPECT_TRUE(player->failureText().isEmpty());
}
