// The nickname page against the sandbox: the length rule, the save button, saving with quotes
// and backslashes intact through the inline envelope, and the sandbox's record of the change.
#include "common/screens/ScreenRoutes.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/ReplaceNickNameViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/MemberState.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QTemporaryDir>

namespace {

// Fixture that shows the nickname page pushed over a "个人中心" root, with token tok-3 set and 小红
// stored as the nickname. Each test starts on that page with the stack settled.
class NickName : public SandboxFixture {
protected:
    // The order matters. The start-page maker is registered before the page exists, because a lost
    // log-in leads there. The token and stored nickname are set before the page is created, so the
    // page can read them.
    void SetUp() override {
        SandboxFixture::SetUp();
        // The lost-log-in test expects the stack to end with only this plain controller, titled
        // 起始页.
        ScreenRoutes::setFirstPageViewControllerMaker([] {
            auto start = std::make_shared<ui::ViewController>();
            start->setTitle(QStringLiteral("起始页"));
            return start;
        });
        Config::setToken(QStringLiteral("tok-3"));
        // 小红 is the nickname the page starts from. It is also what must still be stored after a
        // save the server rejects.
        ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("小红"), keys::nickName);
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("个人中心"));
        nav = driver.showInNavigation(root);
        page = std::make_shared<ReplaceNickNameViewController>();
        page->setTitle(QStringLiteral("修改昵称"));
        // Every nickname the page passes back is appended here in order. The waits compare against
        // a one-element list, so a second hand-back for one save would make them fail.
        page->setMyBlock([this](const QString& nickname) { handedBack << nickname; });
        // The page is pushed without animation and then settled, so it is on top and laid out
        // before any test reaches its text field.
        nav->pushViewController(page, false);
        driver.settle();
    }
    // Clearing the root first releases the stack and the page while the routes and sandbox still
    // exist. ScreenRoutes::reset then drops the start-page maker so it does not carry over to
    // other tests.
    void TearDown() override {
        driver.setRoot(nullptr);
        ScreenRoutes::reset();
        SandboxFixture::TearDown();
    }

    // Saves `nickname`, which the server accepts, and waits until the page has it back.
    void saveAccepted(const QString& nickname) {
        // The accepted reply is scripted before the tap, so the one request the save sends gets
        // it.
        scriptJson(QStringLiteral("updateNickname"), {{"code", 1}, {"txt", "ok"}});
        // Clearing before pasting replaces 小红 rather than adding to it. An ASSERT here only
        // returns from the helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(driver.clear(page->nickNameTextField()));
        ASSERT_TRUE(driver.paste(page->nickNameTextField(), nickname));
        page->rightButtonClick();
        // The single hand-back equal to the nickname marks the save as finished.
        ASSERT_TRUE(driver.waitUntil([&] { return handedBack == QStringList{nickname}; }));
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ReplaceNickNameViewController> page;
    // Everything the page's block has handed back since SetUp, oldest first.
    QStringList handedBack;
};

TEST_F(NickName, CutsAtTwelveWithoutSplittingACharacter) {
    struct Case {
        QString typed;
        QString kept;
    };
    // Eleven characters, each one UTF-16 unit, so one more unit reaches the twelve-unit limit.
    const QString eleven = QStringLiteral("一二三四五六七八九十壹");
    // Three cases. Exactly twelve characters are kept unchanged. Twenty characters are cut to the
    // first twelve. Eleven characters plus an emoji (13 units) keep only the eleven.
    const std::vector<Case> cases = {
        {QStringLiteral("一二三四五六七八九十壹贰"), QStringLiteral("一二三四五六七八九十壹贰")},
        {QStringLiteral("一二三四五六七八九十壹贰叁肆伍陆柒捌玖拾"),
         QStringLiteral("一二三四五六七八九十壹贰")},
        // An emoji takes two UTF-16 units: the twelfth unit would split it.
        {eleven + QStringLiteral("😀"), eleven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(driver.clear(page->nickNameTextField()));
        // The paste's own result is not checked; only the field's text afterwards is.
        driver.paste(page->nickNameTextField(), c.typed);
        EXPECT_EQ(page->nickNameTextField()->text(), c.kept);
        // The over-length alert is expected only when text was cut. The twelve-character case must
        // not raise one.
        if (c.typed != c.kept) {
            ASSERT_TRUE(driver.topAlert());
            EXPECT_EQ(driver.topAlert()->message, QStringLiteral("超过最大字数不能输入了"));
            // Answering the alert closes it, so the next case starts with no alert on top.
            ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        }
    }
}

// The field starts at the stored nickname, so save is off on opening. It is checked again after
// each typed character: the first leaves it off, the second turns it on.
TEST_F(NickName, SaveStaysOffUntilTheNicknameDiffers) {
    EXPECT_FALSE(page->saveItem()->isEnabled());
    // Two characters before the edit: the button keeps its state.
    ASSERT_TRUE(driver.type(page->nickNameTextField(), QStringLiteral("花")));
    EXPECT_FALSE(page->saveItem()->isEnabled());
    ASSERT_TRUE(driver.type(page->nickNameTextField(), QStringLiteral("儿")));
    EXPECT_TRUE(page->saveItem()->isEnabled());
}

// A file-backed member state is installed, so the sandbox records the change for the token's
// member and the change can be read back from disk.
TEST_F(NickName, QuotesAndBackslashesArriveIntactAndShowInTheNextBasicInformation) {
    QTemporaryDir state;
    // The temporary directory lives until the end of the test, so the state file can still be read
    // at the end.
    sandbox::MemberState::installOn(sandbox(), QString(),
                                    state.filePath(QStringLiteral("member.json")));
    // A double quote, a backslash, a slash and a space: characters that JSON and URL encoding
    // treat specially.
    const QString nickname = QStringLiteral("a\"b\\c/d e");
    ASSERT_TRUE(driver.clear(page->nickNameTextField()));
    ASSERT_TRUE(driver.paste(page->nickNameTextField(), nickname));
    page->rightButtonClick();
    const auto request = waitForRequest(QStringLiteral("updateNickname"));
    ASSERT_TRUE(request);
    // The parameter the sandbox parsed equals the raw string, so nothing was escaped twice or
    // dropped on the way.
    EXPECT_EQ(request->parameter(QStringLiteral("nickname")), nickname);
    // The request URL carries no "?v=" query.
    EXPECT_FALSE(request->url.toString().contains(QStringLiteral("?v=")));
    ASSERT_TRUE(driver.waitUntil([&] { return handedBack == QStringList{nickname}; }));
    // Only after the server accepts is the new nickname stored in place of 小红.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::nickName), nickname);
    // The page closes by itself after a save, leaving only the root.
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"个人中心"}; }));

    // Kept for the member of the token, in the state file too.
    EXPECT_EQ(sandbox::MemberState(QString(), state.filePath(QStringLiteral("member.json")))
                  .changes(QStringLiteral("tok-3"))
                  .value(QStringLiteral("nickname"))
                  .toString(),
              nickname);
}

// A nickname of only spaces counts as empty: save shows the "请输入昵称" alert instead of sending.
TEST_F(NickName, EmptyNicknameAndLostLogIn) {
    ASSERT_TRUE(driver.clear(page->nickNameTextField()));
    ASSERT_TRUE(driver.paste(page->nickNameTextField(), QStringLiteral("   ")));
    page->rightButtonClick();
    ASSERT_TRUE(driver.topAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("请输入昵称"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    // Code -1 from the server stands for a lost log-in in this reply.
    scriptJson(QStringLiteral("updateNickname"), {{"code", -1}, {"txt", "登录已失效"}});
    ASSERT_TRUE(driver.paste(page->nickNameTextField(), QStringLiteral("新名字")));
    page->rightButtonClick();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    // The lost-log-in warning carries tag 199. The failed save leaves 小红 stored.
    EXPECT_EQ(driver.topAlert()->tag, 199);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::nickName),
              QStringLiteral("小红"));
    // Answering the warning replaces the stack with the start page and removes the token.
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{"起始页"});
    EXPECT_FALSE(Config::token().has_value());
}

} // namespace

// The save is tapped once, then the return key and the save button are used at three more moments:
// at once, while the request is in flight, and after the hand-back but before the pop. The request
// count of 1 at the end shows that all of these were ignored.
TEST_F(NickName, SaveAndTheReturnKeySendOnceAlsoInThePauseBeforeThePageCloses) {
    const QString action = QStringLiteral("updateNickname");
    // The accepted reply is scripted with status 200 and an HTML content type.
    scriptJson(action, {{"code", 1}, {"txt", "ok"}}, 200, "text/html; charset=utf-8", 300);
    ASSERT_TRUE(driver.clear(page->nickNameTextField()));
    ASSERT_TRUE(driver.paste(page->nickNameTextField(), QStringLiteral("小蓝")));
    page->rightButtonClick();
    page->textFieldShouldReturn(page->nickNameTextField()); // a second tap at once
    ASSERT_TRUE(waitForRequest(action));
    page->textFieldShouldReturn(page->nickNameTextField()); // during the request
    // The hand-back has happened but the page is still on the stack; this is the pause the next
    // two taps fall into.
    ASSERT_TRUE(driver.waitUntil([&] { return !handedBack.isEmpty(); }));
    page->textFieldShouldReturn(page->nickNameTextField()); // in the pause before the pop
    page->rightButtonClick();
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"个人中心"}; }));
    // Exactly one updateNickname request for all five attempts.
    EXPECT_EQ(sandbox().requestCount(action), 1);
}

// The button starts disabled, since the field still holds the stored nickname, so its current
// title colour is the disabled one, light grey. The normal colour is white and the title is 13 pt.
TEST_F(NickName, SaveIsWhiteOnTheBarAndLightGreyWhileDisabled) {
    ui::Button* save = driver.findButton(QStringLiteral("保存"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->titleColorForState(ui::ControlState::Normal), ui::Color::whiteColor());
    EXPECT_EQ(save->titleColorForState(ui::ControlState::Disabled), ui::Color::lightGrayColor());
    EXPECT_EQ(save->currentTitleColor(), ui::Color::lightGrayColor());
    EXPECT_DOUBLE_EQ(save->titleLabel()->font().pointSize(), 13);
}

TEST_F(NickName, ASavedNicknameSaysSoInTextOnly) {
    ASSERT_NO_FATAL_FAILURE(saveAccepted(QStringLiteral("小蓝")));
    kit::ProgressHUD* notice = kit::ProgressHUD::HUDForView(page->view());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->labelText(), QStringLiteral("保存成功"));
    EXPECT_EQ(notice->mode(), kit::ProgressHUDMode::Text);
    EXPECT_EQ(notice->hideDelay(), 1.0) << "shown for 1.0 s";
}

// Once the save has its outcome, a tap on back during the pause before the automatic pop leaves at
// once.
TEST_F(NickName, BackLeavesAtOnceInThePauseAfterASave) {
    ASSERT_NO_FATAL_FAILURE(saveAccepted(QStringLiteral("小蓝")));

    // The save has its outcome: it is no longer under way while the page waits to close.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
    // The base controller's notice about waiting before going back must not appear.
    EXPECT_FALSE(driver.hasText(BaseViewController::backWaitsNotice()));
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"个人中心"}; }));
}
