// The invitation page, the invited friends and the coins from friends against the sandbox: the
// totals, the link's QR code read back, saving, copying, sharing, and the two paged lists.
#include "common/records/InvitationLink.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "personal/GoldCoinsFromFriendsCell.h"
#include "personal/GoldCoinsFromFriendsVC.h"
#include "personal/InviteFriendVC.h"
#include "personal/InvitedFriendsCVC.h"
#include "personal/InvitedFriendsDetailVC.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/services/Clipboard.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "support/ListScreen.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
// This must be defined before the ZXing header, so that Result::text() gives a UTF-8 std::string,
// which QString::fromStdString reads.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

using Platform = svc::SocialClient::SharePlatform;

// Every reply carries code, txt and data. data defaults to null and txt to empty.
QJsonObject reply(int code, const QJsonValue& data = QJsonValue(), const QString& txt = {}) {
    return {{"code", code}, {"txt", txt}, {"data", data}};
}

// Friend i is 好友i with i × 10 points as a string; for example, people(1, 2) gives 好友1 with "10"
// and 好友2 with "20".
QJsonArray people(int from, int count) {
    QJsonArray items;
    for (int i = from; i < from + count; ++i)
        items.append(QJsonObject{{"nickname", QStringLiteral("好友%1").arg(i)},
                                 {"point", QString::number(i * 10)},
                                 {"remark", QStringLiteral("好友完成问卷提成")},
                                 {"add_datetime", "2015-06-01 10:00:00"},
                                 {"avatar", "demo1"}});
    return items;
}

// The text of the QR code in the image, drawn on white with a quiet zone.
QString decode(const QImage& code) {
    // Twenty white pixels on each side give the reader a quiet zone even when the code image has
    // none of its own.
    QImage canvas(code.width() + 40, code.height() + 40, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(20, 20, code);
    // bytesPerLine is passed because QImage pads each row to a multiple of four bytes, so a row
    // can be longer than width × 3.
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(),
                                ZXing::ImageFormat::RGB, int(canvas.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    return QString::fromStdString(result.text());
}

// The text of the QR code in the picture as it is, laid over `background`: what a reader gets
// from the saved file wherever it is shown.
QString decodeOn(const QImage& picture, const QColor& background) {
    // No margin is added here: the saved picture must bring its own quiet zone, and any
    // transparent parts let the background show through.
    QImage canvas(picture.size(), QImage::Format_RGB888);
    canvas.fill(background);
    QPainter(&canvas).drawImage(0, 0, picture);
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(),
                                ZXing::ImageFormat::RGB, int(canvas.bytesPerLine()));
    return QString::fromStdString(ZXing::ReadBarcode(view).text());
}

QStringList albumFiles() {
    return QDir(svc::PhotoAlbum::albumDirectory()).entryList(QDir::Files);
}

class Invitation : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        // Sharing goes to the scripted client, which records each panel it is shown and each call
        // made to it.
        svc::SocialClient::install(social);
        // The real album: the saved files are read back from the test's data root.
        svc::PhotoAlbum::install(std::make_shared<svc::FolderPhotoAlbum>());
        Config::setToken(QStringLiteral("tok-7"));
        // The stored uid ends the invitation link, as in ...invite?u=u8d3k2q.
        store(keys::uid, QStringLiteral("u8d3k2q"));
        // Three people by default; TotalsOpenTheTwoLists waits for that number on the page.
        scriptJson(QStringLiteral("myInvitation"),
                   reply(1, QJsonObject{{"people", 3}, {"point", 0}}));
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        LoadingOverlay::install(nullptr);
        svc::SocialClient::install(nullptr);
        SandboxFixture::TearDown();
    }
    static void store(const QString& key, const QString& value) {
        ns::UserDefaults::standardUserDefaults().setObject(value, key);
    }

    // The page pushed on a stack, as the home page and the me page open it, with its totals in.
    void openPage() {
        // Counting requests before opening lets openPage run several times in one test and still
        // wait for its own new request.
        const int before = sandbox().requestCount(QStringLiteral("myInvitation"));
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("朗卡"));
        nav = driver.showInNavigation(root);
        page = std::make_shared<InviteFriendVC>();
        // The page is pushed over a root titled 朗卡, matching the titles the tests expect.
        page->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(page, false);
        ASSERT_TRUE(driver.waitUntil(
            [&] { return sandbox().requestCount(QStringLiteral("myInvitation")) > before; }));
        driver.settle();
    }
    bool totalsShown(const QString& people) {
        // Waits until the invited-people button shows the given number as its title.
        return driver.waitUntil(
            [&] { return page->BtnFornumOfInvitedFriends()->currentTitle() == people; });
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<InviteFriendVC> page;
    // Created with the fixture, so SetUp can install it and tests can read what it recorded.
    std::shared_ptr<svc::ScriptedSocialClient> social =
        std::make_shared<svc::ScriptedSocialClient>();
};

TEST_F(Invitation, TotalsAndCaptionsFollowTheReply) {
    struct Case {
        QJsonValue people;
        QJsonValue point;
        QString peopleTitle;
        QString pointTitle;
        QString peopleCaption;
        QString pointCaption;
    };
    // people and point arrive as numbers, numeric strings or null. Null shows as "0", and a zero
    // picks the inviting caption instead of the counting one.
    const std::vector<Case> cases = {
        {0, 0, "0", "0", "赶紧邀请吧", "还没人帮您赚钱"},
        {3, 0, "3", "0", "已邀请人数", "还没人帮您赚钱"},
        {"12", "240", "12", "240", "已邀请人数", "已帮您赚取金币"},
        {QJsonValue::Null, 5, "0", "5", "赶紧邀请吧", "已帮您赚取金币"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peopleTitle.toStdString() + "/" + c.pointTitle.toStdString());
        scriptJson(QStringLiteral("myInvitation"),
                   reply(1, QJsonObject{{"people", c.people}, {"point", c.point}}));
        openPage();
        // The totals arrive asynchronously, so the point fields are waited for and the people
        // fields are read afterwards.
        ASSERT_TRUE(driver.waitUntil([&] {
            return page->LabelForGoldCoinFromFriends()->text() == c.pointCaption &&
                   page->BtnFornumOfGoldCoinFromFriends()->currentTitle() == c.pointTitle;
        }));
        EXPECT_EQ(page->BtnFornumOfInvitedFriends()->currentTitle(), c.peopleTitle);
        EXPECT_EQ(page->LabelFornumOfInvitedFriend()->text(), c.peopleCaption);
    }
    const auto request = waitForRequest(QStringLiteral("myInvitation"));
    ASSERT_TRUE(request);
    // Exactly three parameters are sent: action, duid and the token set in SetUp.
    EXPECT_EQ(request->parameters.keys(), (QStringList{"action", "duid", "token"}));
    EXPECT_EQ(request->parameter(QStringLiteral("token")), QStringLiteral("tok-7"));
}

TEST_F(Invitation, PageIsTitledAndScrollsOverTheRules) {
    openPage();
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"朗卡", "邀请好友"}));
    EXPECT_TRUE(driver.hasText(QStringLiteral("点击二维码\n保存二维码图片")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("邀请好友赚提成，坐拥最高20%收益")));
    // The rules view starts where the middle view ends. The content reaches 5 points past the
    // rules view and is taller than the frame, so the page scrolls.
    EXPECT_EQ(page->downView()->frame().y(), page->middleView()->frame().maxY());
    EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().height,
                     page->downView()->frame().maxY() + 5);
    EXPECT_GT(page->scrollView()->contentSize().height, page->scrollView()->frame().height());
}

TEST_F(Invitation, QRCodeReadsBackAsTheMembersLink) {
    struct Case {
        QString uid;
        QString suffix;
    };
    for (const Case& c :
         std::vector<Case>{{"u8d3k2q", "u8d3k2q"}, {"", ""}, {"a b&c", "a%20b%26c"}}) {
        SCOPED_TRACE(c.uid.toStdString());
        store(keys::uid, c.uid);
        openPage();
        const ui::Image shown = page->QRCodeImageView()->image();
        ASSERT_FALSE(shown.isNull());
        // The shown code must be QRCodeSide wide.
        EXPECT_EQ(shown.size().width, InviteFriendVC::QRCodeSide);
        const QString expected =
            QStringLiteral("http://127.0.0.1:%1/web/app/invite?u=").arg(sandbox().port()) +
            c.suffix;
        EXPECT_EQ(decode(shown.toQImage()), expected);
    }
}

TEST_F(Invitation, TappingTheCodeSavesOnePngPerVisit) {
    openPage();
    ASSERT_TRUE(driver.tap(page->QRCodeImageView()));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("成功保存到相册")); }));
    const QStringList files = albumFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".png")));
    const QImage saved(svc::PhotoAlbum::albumDirectory() + QLatin1Char('/') + files.first());
    // White ground and a quiet zone: the file reads as it is, on any background.
    EXPECT_FALSE(saved.hasAlphaChannel());
    // On white, on black and on red the saved picture must read as the same link, so its own
    // opaque white ground and margin carry the code.
    for (const QColor& background : {QColor(Qt::white), QColor(Qt::black), QColor(243, 74, 81)})
        EXPECT_EQ(decodeOn(saved, background), InvitationLink::forStoredMember())
            << background.name().toStdString();
    // Interaction is switched off after a save, which keeps each visit to a single file.
    EXPECT_FALSE(page->QRCodeImageView()->isUserInteractionEnabled());

    // Opened again (once the notice has gone), the page saves again.
    ASSERT_TRUE(
        driver.waitUntil([&] { return !driver.hasText(QStringLiteral("成功保存到相册")); }));
    // A freshly opened page takes the tap again, so a second file is written.
    openPage();
    ASSERT_TRUE(driver.tap(page->QRCodeImageView()));
    EXPECT_TRUE(driver.waitUntil([&] { return albumFiles().size() == 2; }));
}

TEST_F(Invitation, FailedSaveSaysNothingAndKeepsTheCodeTappable) {
    // A file where the album folder should be: the write fails.
    ASSERT_TRUE(ns::Sandbox::ensureDirectory(ns::Sandbox::homeDirectory()));
    QFile blocker(svc::PhotoAlbum::albumDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    openPage();
    ASSERT_TRUE(driver.tap(page->QRCodeImageView()));
    // The tap is taken again only once the failed write has come back.
    ASSERT_TRUE(driver.waitUntil([&] {
        return driver.tap(page->QRCodeImageView()) &&
               !driver.hasText(QStringLiteral("成功保存到相册"));
    }));
    EXPECT_TRUE(page->QRCodeImageView()->isUserInteractionEnabled());

    // Once the file is removed, taps repeat until a save succeeds and the notice says so.
    ASSERT_TRUE(QFile::remove(svc::PhotoAlbum::albumDirectory()));
    ASSERT_TRUE(driver.waitUntil([&] {
        driver.tap(page->QRCodeImageView());
        return driver.hasText(QStringLiteral("成功保存到相册"));
    }));
}

TEST_F(Invitation, CopyPutsTheLinkOnTheClipboard) {
    // A known earlier string shows that copying replaced it.
    svc::Clipboard::setString(QStringLiteral("before"));
    openPage();
    ASSERT_TRUE(driver.tap(page->BtnForShareLink()));
    EXPECT_EQ(svc::Clipboard::string(),
              QStringLiteral("http://127.0.0.1:%1/web/app/invite?u=u8d3k2q").arg(sandbox().port()));
    EXPECT_TRUE(driver.hasText(QStringLiteral("复制成功")));
}

TEST_F(Invitation, ShareHandsTheLinkToTheSocialClient) {
    // Run with and without a nickname; without one, the expected title is empty.
    for (const QString& nickName : {QStringLiteral("小红"), QString()}) {
        SCOPED_TRACE(nickName.toStdString());
        store(keys::nickName, nickName);
        openPage();
        ASSERT_TRUE(driver.tap(page->BtnForShareToSNS()));
        // constLast is the panel from this pass's tap, since the loop opens the page twice.
        const auto& panel = social->sharePanels().constLast();
        EXPECT_EQ(panel.platforms,
                  (QList<Platform>{Platform::WechatSession, Platform::WechatTimeline, Platform::QQ,
                                   Platform::Weibo, Platform::Qzone}));
        const QString link = InvitationLink::forStoredMember();
        const QString title =
            nickName.isEmpty() ? QString() : nickName + QStringLiteral("喊你来赚钱");
        for (const auto& content : panel.contents) {
            EXPECT_EQ(content.url, link);
            // Only WeChat sessions and QQ are checked for the title. Weibo gets the link as a
            // resource, at the end of its text, and an image.
            if (content.platform == Platform::WechatSession || content.platform == Platform::QQ) {
                EXPECT_EQ(content.title, title);
            }
            if (content.platform == Platform::Weibo) {
                EXPECT_TRUE(content.urlAsResource);
                EXPECT_TRUE(content.text.endsWith(QStringLiteral("戳这里 ") + link));
                EXPECT_FALSE(content.image.isNull());
            }
        }
        // Choosing QQ must make the client record a "share" call whose arguments include the link.
        ASSERT_TRUE(social->choose(Platform::QQ));
        const auto shared = social->calls().constLast();
        EXPECT_EQ(shared.name, QStringLiteral("share"));
        EXPECT_TRUE(shared.arguments.contains(link));
    }
}

TEST_F(Invitation, TotalsOpenTheTwoLists) {
    scriptJson(QStringLiteral("myInviteeList"), reply(1, people(1, 2)));
    // Both lists get 好友1 and 好友2. The coins list shows 好友2's 20 points as "+20".
    scriptJson(QStringLiteral("myInvitationReward"), reply(1, people(1, 2)));
    openPage();
    ASSERT_TRUE(totalsShown(QStringLiteral("3")));
    ASSERT_TRUE(driver.tap(page->BtnFornumOfInvitedFriends()));
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"朗卡", "邀请好友", "已邀请人数"}));
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("好友2")); }));
    // Popping without animation returns to the invitation page before the second total is tapped.
    nav->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.tap(page->BtnFornumOfGoldCoinFromFriends()));
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"朗卡", "邀请好友", "邀请金币奖励明细"}));
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("+20")); }));
}

// ---- the two paged lists -------------------------------------------------------------------

class InvitationLists : public Invitation {
protected:
    // Each list is shown alone in a new stack, not opened from the invitation page, so only the
    // list's own requests are sent.
    template <class Screen> std::shared_ptr<Screen> openList() {
        auto screen = std::make_shared<Screen>();
        screen->setTitle(QStringLiteral("列表"));
        driver.showInNavigation(screen);
        return screen;
    }
    // The offset and rows of each request of the action, oldest first.
    QStringList pages(const QString& action) {
        // For example, offset 6 with rows 11 gives "6/11".
        QStringList sent;
        for (const auto& request : sandbox().requestsFor(action))
            sent << request.parameter(QStringLiteral("offset")) + QLatin1Char('/') +
                        request.parameter(QStringLiteral("rows"));
        return sent;
    }
    bool waitForRequests(const QString& action, int count) {
        return driver.waitUntil([&] { return sandbox().requestCount(action) >= count; });
    }
    // One-time replies are used in order, one per request, and carry an HTTP status so that a page
    // can come back as a server error.
    void scriptOnce(const QString& action, const QJsonObject& body, int status = 200) {
        sandbox::Reply r = sandbox::Reply::json(body);
        r.status = status;
        sandbox().scriptOnce(action, r);
    }
};

TEST_F(InvitationLists, InvitedFriendsPageWithGrowingRowsAndRetryAFailedPage) {
    const QString action = QStringLiteral("myInviteeList");
    // Replies follow request order: six friends, six more, a 500 error, two friends, then code 2
    // with its text.
    scriptOnce(action, reply(1, people(1, 6)));
    scriptOnce(action, reply(1, people(7, 6)));
    scriptOnce(action, reply(0, {}, QStringLiteral("服务器忙")), 500);
    scriptOnce(action, reply(1, people(13, 2)));
    scriptOnce(action, reply(2, {}, QStringLiteral("没有更多了")));
    auto screen = openList<InvitedFriendsDetailVC>();
    ASSERT_TRUE(waitForRequests(action, 1));
    ASSERT_TRUE(driver.waitUntil([&] { return screen->dataArray().size() == 6; }));
    // Four more pages follow the first, the failed one included. Each request covers six places:
    // "0/5" spans 0 to 5, so rows here is the page's last index. The failed "12/17" is sent twice
    // before "18/23".
    for (int n = 2; n <= 5; ++n)
        ASSERT_TRUE(support::loadMore(driver, screen->collectionView()));
    // The failed third page was asked for again.
    EXPECT_EQ(pages(action), (QStringList{"0/5", "6/11", "12/17", "12/17", "18/23"}));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("没有更多了")); }));
    // 6 + 6 + 2 = 14 friends. Code 2 ended the paging and took the load-more away.
    EXPECT_EQ(screen->dataArray().size(), 14);
    EXPECT_FALSE(support::hasLoadMore(screen->collectionView()));

    // A tile: the friend's name and coins, placed by the flow layout.
    auto* tile =
        dynamic_cast<InvitedFriendsCVC*>(screen->collectionView()->cellForItemAtIndexPath({0, 4}));
    // Index 4 is the fifth friend, 好友5, with 50 points shown as "+50".
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->nameLabel()->text(), QStringLiteral("好友5"));
    EXPECT_EQ(tile->numLabel()->text(), QStringLiteral("+50"));
    // The fifth tile sits 110 points in from both edges: one 100-point tile plus 10 points.
    EXPECT_EQ(tile->frame(), (ui::Rect{110, 110, 100, 100}));

    // A pull-down starts again at the first page and replaces the list.
    scriptOnce(action, reply(1, people(1, 1)));
    // A pull-down goes back to offset 0, replaces the rows with the single friend and brings
    // load-more back.
    screen->headerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->dataArray().size() == 1; }));
    EXPECT_EQ(pages(action).constLast(), QStringLiteral("0/5"));
    EXPECT_TRUE(support::hasLoadMore(screen->collectionView()));
}

TEST_F(InvitationLists, CoinsFromFriendsPageByTensAndShowTheirRows) {
    const QString action = QStringLiteral("myInvitationReward");
    scriptOnce(action, reply(1, people(1, 10)));
    // Code 7 is neither success nor the end: its text is shown, and the next load asks for the
    // same page again.
    scriptOnce(action, reply(7, {}, QStringLiteral("稍后再试")));
    scriptOnce(action, reply(1, people(11, 3)));
    auto screen = openList<GoldCoinsFromFriendsVC>();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->dataArray().size() == 10; }));
    ASSERT_TRUE(support::loadMore(driver, screen->tableView()));
    EXPECT_TRUE(driver.hasText(QStringLiteral("稍后再试")));
    ASSERT_TRUE(support::loadMore(driver, screen->tableView()));
    EXPECT_EQ(screen->dataArray().size(), 13);
    // Here rows is the page size, 10, and the failed page is requested again as "10/10".
    EXPECT_EQ(pages(action), (QStringList{"0/10", "10/10", "10/10"}));

    auto* cell =
        dynamic_cast<GoldCoinsFromFriendsCell*>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("好友2"));
    EXPECT_EQ(cell->inforLabel()->text(), QStringLiteral("好友完成问卷提成"));
    EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2015-06-01 10:00:00"));
    EXPECT_EQ(cell->numOfXCoinsLabel()->text(), QStringLiteral("+20"));
    // Row 1 holds 好友2, with its remark, its time and 20 points shown as "+20", in an 80-point row.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 1}).height(), 80);

    // A "data" that is not an array empties the list on a pull-down.
    scriptOnce(action, reply(1, QJsonObject{{"x", 1}}));
    // The reply's "data" is an object here, and the refresh must leave the list empty.
    screen->headerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->dataArray().isEmpty(); }));
}

TEST_F(InvitationLists, LostLogInOnAListAsksToLogInAgain) {
    // Code -1 with a text raises a 警告 alert carrying that text.
    scriptJson(QStringLiteral("myInvitationReward"), reply(-1, {}, QStringLiteral("请重新登录")));
    openList<GoldCoinsFromFriendsVC>();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("请重新登录"));
}

} // namespace

// Declared after the namespace closes, yet the Invitation fixture is still visible because both
// sit in this translation unit.
TEST_F(Invitation, TheCaptionTakesTwoLinesAndTheRulesHeadingShowsWhole) {
    openPage();
    ui::Label* caption = driver.findLabel(QStringLiteral("点击二维码\n保存二维码图片"));
    ASSERT_NE(caption, nullptr);
    const double line = caption->font().lineHeight();
    // sizeThatFits with zero height asks for the height the width needs. Two lines must come
    // within 2 points of two line heights.
    EXPECT_NEAR(caption->sizeThatFits({caption->frame().width(), 0}).height, 2 * line, 2);
    EXPECT_TRUE(support::showsWhole(driver, caption));

    // Scrolled to the rules: their heading shows with its descenders.
    ui::ScrollView* scroll = page->scrollView();
    // Scrolls without animation to the bottom: content height minus frame height.
    scroll->setContentOffset({0, scroll->contentSize().height - scroll->frame().height()}, false);
    ui::Label* heading = driver.findLabel(QStringLiteral("邀请好友赚提成，坐拥最高20%收益"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(support::showsWhole(driver, heading));
}
