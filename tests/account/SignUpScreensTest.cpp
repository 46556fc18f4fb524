// The password step, the nickname and avatar step and the picture-code screen, each opened on
// its own against the sandbox: their rules and the alerts of their replies.
#include "SignUpFixture.h"

#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "account/RequestPhoneAuthVC.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/kit/PictureCodeView.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/ShowsWhole.h"

#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

// The exact text expected in the warning when the sandbox answers with HTTP 500. It is compared
// verbatim, so it must match the request layer's wording character for character.
const QString kTransportText = QStringLiteral("Request failed: internal server error (500)");

// A reply of a table of cases: the body and the HTTP status.
struct Answer {
    // The JSON body the sandbox sends back for the scripted action.
    QJsonObject body;
    // Defaults to 200, so only the transport case has to name a status.
    int status = 200;
};
// A business refusal that carries a text: each screen is expected to show its `txt` verbatim as
// the warning message.
const Answer kCode2{{{"code", 2}, {"txt", "服务器说不行"}}};
// Code -1 with its own text. On the nickname step this case also carries `PopToRootAlertTag`, so
// confirming the alert pops to the root.
const Answer kCodeMinus1{{{"code", -1}, {"txt", "登录已失效"}}};
// The body says code 1, yet the status is 500. The expected message is `kTransportText`, so the
// transport failure wins over whatever the body holds.
const Answer kTransport{{{"code", 1}}, 500};

class SignUpScreens : public SignUpFixture {
protected:
    // The screen pushed onto a host screen of a presented log-in stack, as the chain has it.
    template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> screen) {
        // The log-in stack is presented first so that a visible navigation controller exists to
        // push onto. The push is unanimated and followed by `settle()`, so frames are final before
        // the test reads them.
        presentLogin();
        driver.visibleNavigationController()->pushViewController(screen, false);
        driver.settle();
        return screen;
    }

    // Waits up to the 10000 limit for an alert, then checks all four parts. There must be exactly
    // one button, the confirm. The tag defaults to 0, which the tables use for plain warnings.
    void expectWarning(const QString& message, int tag = 0) {
        ASSERT_TRUE(driver.waitForAlert(10000));
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->message, message);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(alert->tag, tag);
    }
};

} // namespace

// ---- Password step --------------------------------------------------------------------------

TEST_F(SignUpScreens, PasswordButtonFollowsTheTwoTexts) {
    // One row of the table: the two texts typed, and whether the next button must be enabled
    // afterwards.
    struct Step {
        QString password;
        QString again;
        bool enabled;
    };
    // The rows run in order on the same screen. The button is enabled only when both texts are
    // equal and at least six long. The last row types thirteen characters; the field keeps twelve,
    // which is why the final text checked below is "123456789012".
    const Step steps[] = {
        {"12345", "12345", false},   // five characters
        {"123456", "123457", false}, // differ
        {"123456", "123456", true},  // six, equal
        {"12345", "123456", false},  // one deleted: differs, and too short
        {"123456789012", "123456789012", true},
        {"1234567890123", "1234567890123", true}, // cut to twelve
    };
    // A single screen serves every row, so each row must clear both fields before typing.
    auto step = push(std::make_shared<RegisterPasswordVC>());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.password.toStdString() + " / " + s.again.toStdString());
        ASSERT_TRUE(driver.clear(step->passwordTextField()));
        ASSERT_TRUE(driver.clear(step->passwordAgainTextField()));
        ASSERT_TRUE(driver.type(step->passwordTextField(), s.password));
        ASSERT_TRUE(driver.type(step->passwordAgainTextField(), s.again));

        EXPECT_EQ(step->nextStepBtn()->isEnabled(), s.enabled);
        // The twelve-character cap is checked after every row, not only after the long ones.
        EXPECT_LE(step->passwordTextField()->text().size(), 12);
        EXPECT_LE(step->passwordAgainTextField()->text().size(), 12);
    }
    // Checked after the loop, on the state the last row left.
    EXPECT_TRUE(step->passwordTextField()->isSecureTextEntry());
    EXPECT_EQ(step->passwordTextField()->text(), QStringLiteral("123456789012"));
}

TEST_F(SignUpScreens, RefusedOrFailedSignUpShowsTheWarningAndTheMemberMayTryAgain) {
    struct Case {
        const char* what;
        Answer answer;
        QString message;
        bool reset = false;
    };
    // A code-1 success whose `data` holds no token still counts as a failure. The generic message
    // then depends on the mode: sign-up or reset.
    const Answer withoutToken{{{"code", 1}, {"txt", "成功"}, {"data", QJsonObject{}}}};
    const Case cases[] = {
        {"code 2", kCode2, "服务器说不行"},
        {"code -1", kCodeMinus1, "登录已失效"},
        {"transport", kTransport, kTransportText},
        {"code 2 without a text", {{{"code", 2}}}, "注册失败"},
        {"code 1 without a token", withoutToken, "注册失败"},
        {"a reset's code 1 without a token", withoutToken, "重置密码失败", true},
    };
    // The shared registration record supplies the number and the SMS code that the request sends.
    // It is filled again on every case, and the code is checked in the sent request.
    auto& record = RegisterManager::shareManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset mode posts a different action, so both the script and the request lookup use
        // the same name.
        const QString action = c.reset ? QStringLiteral("resetPassword") : QStringLiteral("signup");
        scriptJson(action, c.answer.body, c.answer.status);
        // A fresh screen for each case. `IsForgerPW` is set before the push so the screen opens
        // already in reset mode.
        auto screen = std::make_shared<RegisterPasswordVC>();
        screen->IsForgerPW = c.reset;
        auto step = push(screen);
        record.setPhoneNum(kNumber);
        record.setDuanXin(QStringLiteral("123456"));
        // " abcdef" is seven characters with a leading blank. It is equal in both fields, so the
        // button is enabled and the tap sends the request.
        ASSERT_TRUE(driver.type(step->passwordTextField(), QStringLiteral(" abcdef")));
        ASSERT_TRUE(driver.type(step->passwordAgainTextField(), QStringLiteral(" abcdef")));

        ASSERT_TRUE(driver.tap(step->nextStepBtn()));

        expectWarning(c.message);
        EXPECT_EQ(waitForRequest(action)->parameter("code"), QStringLiteral("123456"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // After the warning is confirmed the same step stays on top, its button is usable again
        // for a retry, and no token has been stored.
        EXPECT_EQ(driver.topController(), step);
        EXPECT_TRUE(step->nextStepBtn()->isEnabled());
        EXPECT_FALSE(stored(keys::token));
        // Dismissing the presented log-in stack lets the next case's `push` present a fresh one.
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

// ---- Nickname and avatar step ---------------------------------------------------------------

TEST_F(SignUpScreens, NicknameIsRequiredAndHeldToTwelveCharacters) {
    // A token is set in Config before the nickname step opens, as in every nickname and avatar
    // test here.
    Config::setToken(QStringLiteral("t-1"));
    auto step = push(std::make_shared<RegisterNickNameVC>());

    // Three blanks count as no nickname. The tap brings the hint alert and sends nothing.
    ASSERT_TRUE(driver.type(step->nickNameTextfield(), QStringLiteral("   ")));
    ASSERT_TRUE(driver.tap(step->nextStepBtn()));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("提示"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("请输入昵称"));
    EXPECT_EQ(driver.topAlert()->buttons, QStringList{QStringLiteral("确定")});
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));

    ASSERT_TRUE(driver.clear(step->nickNameTextfield()));
    // Ten characters are typed, then three more are pasted. Only two of them fit under the
    // twelve-character cap, so the paste reports false, the text ends in the first two pasted
    // characters, and an untitled alert appears.
    ASSERT_TRUE(driver.type(step->nickNameTextfield(), QStringLiteral("一二三四五六七八九十")));
    EXPECT_FALSE(driver.paste(step->nickNameTextfield(), QStringLiteral("甲乙丙")));
    EXPECT_EQ(step->nickNameTextfield()->text(), QStringLiteral("一二三四五六七八九十甲乙"));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QString());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("超过最大字数不能输入了"));
    // No update request is sent on either path: neither the empty nickname nor the capped one.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateNickname")), 0);
}

TEST_F(SignUpScreens, AvatarSourcePanelStandsAboveTheScreensBottomAndItsCancelClosesIt) {
    Config::setToken(QStringLiteral("t-1"));
    auto step = push(std::make_shared<RegisterNickNameVC>());
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("avatarButton"))));
    // Tapping the avatar button must open exactly one source panel.
    auto sheets = driver.findAll<PhotoSourceSelectView>();
    ASSERT_EQ(sheets.size(), 1u);
    // Under the opaque bar the view ends at the screen's bottom: so does the panel.
    EXPECT_DOUBLE_EQ(sheets.front()->frame().maxY(), step->view()->bounds().height());
    // The step's view reaches 568 points down in window coordinates, the full height of the
    // window.
    EXPECT_DOUBLE_EQ(step->view()->convertRectToView(step->view()->bounds(), nullptr).maxY(), 568);
    // The cancel button must be fully visible, not cut off by the screen's edge.
    EXPECT_TRUE(support::showsWhole(driver, sheets.front()->cancelButton()));
    ASSERT_TRUE(driver.tap(sheets.front()->cancelButton()));
    driver.settle();
    EXPECT_TRUE(driver.findAll<PhotoSourceSelectView>().empty());
    // The cover went with it: the step takes taps again.
    EXPECT_TRUE(driver.tap(step->nickNameTextfield()));
}

TEST_F(SignUpScreens, TheGiftLineShowsWholeOnTheCodeStep) {
    push(std::make_shared<RegisterViewController>());
    ui::Label* gift = driver.findLabel(QStringLiteral("立即注册，马上获得价值2元问卷"));
    ASSERT_TRUE(gift);
    EXPECT_TRUE(support::showsWhole(driver, gift));
}

// `titlesAfter` is the navigation stack once the alert is confirmed. Only the code -1 alert,
// tagged `PopToRootAlertTag`, pops back to the log-in root; the other failures leave the nickname
// step in place.
TEST_F(SignUpScreens, RefusedOrFailedNicknameShowsTheWarning) {
    struct Case {
        const char* what;
        Answer answer;
        QString message;
        int tag;
        QStringList titlesAfter;
    };
    const Case cases[] = {
        {"code 2", kCode2, "服务器说不行", 0, {"登录", "注册"}},
        {"code -1", kCodeMinus1, "登录已失效", RegisterNickNameVC::PopToRootAlertTag, {"登录"}},
        {"transport", kTransport, kTransportText, 0, {"登录", "注册"}},
    };
    Config::setToken(QStringLiteral("t-1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(QStringLiteral("updateNickname"), c.answer.body, c.answer.status);
        auto step = std::make_shared<RegisterNickNameVC>();
        // The title is set so that `navigationTitles()` can name this step in `titlesAfter`.
        step->setTitle(QStringLiteral("注册"));
        push(step);
        ASSERT_TRUE(driver.type(step->nickNameTextfield(), QStringLiteral("小明")));

        ASSERT_TRUE(driver.tap(step->nextStepBtn()));

        expectWarning(c.message, c.tag);
        // While the warning is up, the log-in stack is still presented.
        EXPECT_TRUE(loginPresented());
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_EQ(driver.navigationTitles(), c.titlesAfter);
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SignUpScreens, AvatarIsNamedOnlyOnceStoredAndFailuresShowTheWarning) {
    struct Case {
        const char* what;
        bool storeRefuses;
        Answer answer;
        QString message;
        int tag;
    };
    // When the store refuses, no `updateAvatar` request is ever sent. The other rows reach that
    // request and fail on its reply.
    const Case cases[] = {
        {"the store refuses the upload", true, {{{"code", 1}}}, "未能取得上传授权。", 0},
        {"code 2", false, kCode2, "服务器说不行", 0},
        {"code -1", false, kCodeMinus1, "登录已失效", RegisterNickNameVC::PopToRootAlertTag},
        {"transport", false, kTransport, kTransportText, 0},
    };
    Config::setToken(QStringLiteral("t-1"));
    // A picture stored before the test, in the defaults and in the registration record. Each
    // failure must leave both untouched.
    const QByteArray earlier = support::pngPicture(12);
    defaults().setData(earlier, keys::headerImage);
    RegisterManager::shareManager().setHeaderImageData(earlier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and scripts are cleared for each case. Otherwise the refusal script for
        // `getCSToken` would carry into later rows, and request counts would add up across cases.
        sandbox().clearRequests();
        sandbox().clearScripts();
        if (c.storeRefuses) // the server gives no authorization
            scriptJson(QStringLiteral("getCSToken"), {{"code", 1}, {"data", QJsonObject{}}});
        scriptJson(QStringLiteral("updateAvatar"), c.answer.body, c.answer.status);
        auto step = push(std::make_shared<RegisterNickNameVC>());

        // Picks an avatar through the fixture's helper, which starts the upload.
        pickAvatar(30);

        expectWarning(c.message, c.tag);
        // The upload notice view is removed on failure, and the avatar button shows no picture.
        EXPECT_EQ(step->view()->viewWithTag(RegisterNickNameVC::UploadNoticeTag), nullptr);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), c.storeRefuses ? 0 : 1);
        EXPECT_TRUE(step->AvatarBtn()->currentImage().isNull());
        EXPECT_EQ(defaults().dataForKey(keys::headerImage), earlier) << "the picture stays";
        EXPECT_EQ(RegisterManager::shareManager().headerImageData, earlier);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SignUpScreens, AnAvatarTakenWithTheCameraIsKeptInTheAlbum) {
    struct Case {
        const char* what;
        bool camera;
        std::size_t kept;
    };
    const Case cases[] = {{"from the camera", true, 1}, {"from the album", false, 0}};
    Config::setToken(QStringLiteral("t-1"));
    scriptJson(QStringLiteral("updateAvatar"), {{"code", 1}, {"txt", ""}});
    // The camera is made available so that the source panel offers both of its buttons.
    picker->setCameraAvailable(true);
    // The shared album is cast to its scripted form so the test can read which pictures were
    // saved.
    auto& album = static_cast<svc::ScriptedPhotoAlbum&>(svc::PhotoAlbum::shared());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on every case, so `kept` counts only the current pick.
        album.saved.clear();
        push(std::make_shared<RegisterNickNameVC>());
        // The picker's answer is set before the tap, so whichever source is chosen returns this
        // picture.
        picker->answerWithImage(ui::Image::imageWithData(support::pngPicture(24)));
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("avatarButton"))));
        driver.settle();
        const auto sheets = driver.findAll<PhotoSourceSelectView>();
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_TRUE(
            driver.tap(c.camera ? sheets.front()->cameraButton() : sheets.front()->albumButton()));
        ASSERT_TRUE(driver.waitForAlert(10000)); // the avatar is set
        EXPECT_EQ(album.saved.size(), c.kept);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // Waits for the object storage client to finish, so that one case's upload does not run
        // into the next case.
        ASSERT_TRUE(driver.waitUntil(
            [] { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }, 10000));
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SignUpScreens, ConfirmingANewAvatarDeletesOnlyTheOneThisSignUpSetBefore) {
    Config::setToken(QStringLiteral("t-1"));
    // A stored avatar name that this sign-up did not set; it must never be deleted.
    defaults().setObject(QStringLiteral("someone-else.jpg"), keys::hostAvatar);
    auto step = push(std::make_shared<RegisterNickNameVC>());
    QStringList names;
    // Two avatars are picked in turn. Confirming the second must delete the first, and only the
    // first.
    for (int i = 0; i < 2; ++i) {
        pickAvatar(20 + i);
        ASSERT_TRUE(driver.waitForAlert(10000));
        EXPECT_EQ(driver.topAlert()->tag, RegisterNickNameVC::AvatarUpdatedAlertTag);
        // The stored name of each avatar, as sent in the `avatar` parameter of that pick's
        // `updateAvatar` request.
        names << sandbox().requestsFor(QStringLiteral("updateAvatar")).last().parameter("avatar");
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        ASSERT_TRUE(driver.waitUntil(
            [] { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }, 10000));
    }

    // Every DELETE request the sandbox recorded, collected by its path.
    QStringList deleted;
    for (const auto& r : sandbox().requests())
        if (r.method == "DELETE")
            deleted << r.path;
    // Exactly one deletion, aimed at the first name; the store keeps only the second.
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_TRUE(deleted.first().endsWith("avatar/" + names.first()));
    EXPECT_EQ(objects->objectNames(), QStringList{"korvane/avatar/" + names.last()});
}

TEST_F(SignUpScreens, AvatarUnderWayEndsSilentlyWhenTheMemberLeaves) {
    Config::setToken(QStringLiteral("t-1"));
    // The store's signature answers late, so the upload is under way when the member leaves.
    sandbox().handle(QStringLiteral("getCSToken"),
                     [store = objects](const sandbox::RecordedRequest& r) {
                         // The store's normal token reply, held back by 400 ms.
                         sandbox::Reply answer = store->answerToken(r);
                         answer.delayMs = 400;
                         return answer;
                     });
    // A weak pointer, so the test itself does not keep the step alive.
    std::weak_ptr<RegisterNickNameVC> gone;
    {
        // The block scope drops the test's shared pointer to the step when it ends.
        auto step = push(std::make_shared<RegisterNickNameVC>());
        gone = step;
        pickAvatar(30);
        // The member leaves only once the token request has been seen, that is, while the upload
        // is under way.
        ASSERT_TRUE(waitForRequest(QStringLiteral("getCSToken"), 10000));
        host->dismissViewControllerAnimated(false);
    }

    // The step must be destroyed even though its upload is still running.
    ASSERT_TRUE(driver.waitUntil([&] { return gone.expired(); })) << "nothing keeps the step";
    ASSERT_TRUE(driver.waitUntil(
        [] { return svc::ObjectStorageClient::sharedClient().waitForDone(0); }, 10000));
    driver.settle();
    EXPECT_FALSE(driver.topAlert().has_value()) << "no late alert over the screen shown now";
    // The late token reply leads nowhere: no update request is sent, and no picture is stored.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
    EXPECT_FALSE(defaults().dataForKey(keys::headerImage)) << "the picture was never taken";
}

// ---- Picture-code screen --------------------------------------------------------------------

TEST_F(SignUpScreens, PictureCodeScreenHoldsItsOwnNumberRule) {
    struct Case {
        QString number;
        bool valid;
    };
    // Traced against the rule: 130, 150, 173 and 180 pass, while 154, 174 and 140 fail. So do ten
    // digits, twelve digits and a comma inside the number.
    const Case cases[] = {{"13012345678", true},  {"15012345678", true},  {"15412345678", false},
                          {"17312345678", true},  {"17412345678", false}, {"18012345678", true},
                          {"18,12345678", false}, {"14012345678", false}, {"1301234567", false},
                          {"130123456789", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RequestPhoneAuthVC::isValidateMobile(c.number), c.valid)
            << c.number.toStdString();
}

TEST_F(SignUpScreens, PictureCodeUnlocksOneRequestAndEachReplyNeedsANewCode) {
    struct Case {
        const char* what;
        Answer answer;
        QString message;
    };
    const Case cases[] = {{"code 2", kCode2, "服务器说不行"},
                          {"code -1", kCodeMinus1, "登录已失效"},
                          {"transport", kTransport, kTransportText}};
    auto screen = std::make_shared<RequestPhoneAuthVC>();
    screen->setTitle(QStringLiteral("注册"));
    push(screen);
    // The number is typed with a leading blank; the request later carries it without that blank.
    ASSERT_TRUE(driver.type(screen->phoneNummberTextfield(), QStringLiteral(" ") + kNumber));

    // A wrong code confirmed with the return key shakes and leaves the button locked.
    ASSERT_TRUE(driver.type(screen->pictureNummberCheckTextfiled(), QStringLiteral("zzzz")));
    // The picture-code view and its text field shake together.
    ui::View* const shaken[] = {screen->codeView1(), screen->pictureNummberCheckTextfiled()};
    std::vector<std::pair<ui::Rect, int>> before; // each one's frame and where it is drawn
    for (ui::View* view : shaken)
        before.emplace_back(view->frame(), view->x());
    // A wrong code confirmed with return leaves the next button without user interaction.
    screen->pictureNummberCheckTextfiled()->pressReturn();
    EXPECT_FALSE(screen->btn_NextStep()->isUserInteractionEnabled());
    // Both are drawn off their places by the shake's first key frame, -20 points, and come back;
    // their frames never move.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shaken[i]->frame(), before[i].first);
        // Right after the return, each view is drawn 20 points to the left while its frame stays
        // where it was.
        EXPECT_EQ(shaken[i]->x(), before[i].second - 20);
    }
    // The shake finishes on its own, and both views return to their places.
    EXPECT_TRUE(driver.waitUntil(
        [&] { return shaken[0]->x() == before[0].second && shaken[1]->x() == before[1].second; }));
    // The key frames, -20, 20, -20 points over the shake, linear between them, then at rest:
    // each shake is paused and stepped through by hand.
    ui::Animation::setDurationScale(1);
    screen->pictureNummberCheckTextfiled()->pressReturn();
    ui::Animation::setDurationScale(0);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The shake is the view's direct-child `QVariantAnimation`.
        auto* shake =
            shaken[i]->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(shake);
        // Paused, so that `setCurrentTime` fixes the position exactly at each checked time.
        shake->pause();
        const int length = shake->duration();
        // For a 400 ms shake the checks fall at 0 (-20), 100 (0), 200 (+20) and 399 (-20). At 400
        // the view is at rest again.
        const std::pair<int, int> frames[] = {
            {0, -20}, {length / 4, 0}, {length / 2, 20}, {length - 1, -20}};
        for (const auto& [at, dx] : frames) {
            shake->setCurrentTime(at);
            EXPECT_EQ(shaken[i]->x(), before[i].second + dx) << at << " ms";
        }
        shake->setCurrentTime(length);
        EXPECT_EQ(shaken[i]->x(), before[i].second) << "at rest after the shake";
        EXPECT_EQ(shaken[i]->frame(), before[i].first);
    }

    // Each case needs a fresh correct code, because every reply replaces the picture code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(QStringLiteral("sendCode"), c.answer.body, c.answer.status);
        const QString code = screen->codeView1()->changeString();
        ASSERT_TRUE(driver.clear(screen->pictureNummberCheckTextfiled()));
        // Typed in lower case, so the code check must ignore letter case.
        ASSERT_TRUE(driver.type(screen->pictureNummberCheckTextfiled(), code.toLower()));
        screen->pictureNummberCheckTextfiled()->pressReturn();
        // The correct code, confirmed with return, unlocks exactly one request.
        ASSERT_TRUE(screen->btn_NextStep()->isUserInteractionEnabled());

        ASSERT_TRUE(driver.tap(screen->btn_NextStep()));

        expectWarning(c.message);
        // After any reply the picture code changes, and the button is locked again.
        EXPECT_NE(screen->codeView1()->changeString(), code);
        EXPECT_FALSE(screen->btn_NextStep()->isUserInteractionEnabled());
        // Sent as typed; the sealed text drops the blank as it does every request's.
        EXPECT_EQ(waitForRequest(QStringLiteral("sendCode"))->parameter("mobile"), kNumber);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    }
    // A wrong code on an unlocked button leaves it unlocked.
    ASSERT_TRUE(driver.clear(screen->pictureNummberCheckTextfiled()));
    ASSERT_TRUE(
        driver.type(screen->pictureNummberCheckTextfiled(), screen->codeView1()->changeString()));
    screen->pictureNummberCheckTextfiled()->pressReturn();
    // Appending "x" makes the code wrong again, but a wrong code does not re-lock a button that is
    // already unlocked.
    ASSERT_TRUE(driver.type(screen->pictureNummberCheckTextfiled(), QStringLiteral("x")));
    screen->pictureNummberCheckTextfiled()->pressReturn();
    EXPECT_TRUE(screen->btn_NextStep()->isUserInteractionEnabled());
    // No reply pushed a step; the stack is still the log-in screen with this screen on top.
    EXPECT_EQ(driver.navigationTitles(),
              (QStringList{QStringLiteral("登录"), QStringLiteral("注册")}));
}

TEST_F(SignUpScreens, PictureCodeScreenChecksTheNumberBeforeSending) {
    struct Case {
        QString number;
        QString title;
        QString message;
    };
    // A blank number brings the hint alert; a number the rule refuses brings the warning alert. A
    // valid picture code is typed in both cases.
    const Case cases[] = {{"  ", "提示", "请输入手机号码"},
                          {"15412345678", "警告", "手机号码格式错误"}};
    auto screen = push(std::make_shared<RequestPhoneAuthVC>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        ASSERT_TRUE(driver.clear(screen->phoneNummberTextfield()));
        ASSERT_TRUE(driver.type(screen->phoneNummberTextfield(), c.number));
        ASSERT_TRUE(driver.clear(screen->pictureNummberCheckTextfiled()));
        ASSERT_TRUE(driver.type(screen->pictureNummberCheckTextfiled(),
                                screen->codeView1()->changeString()));
        // The background is tapped before the next button, as a member leaving the field would do.
        ASSERT_TRUE(driver.tap(screen->view()));

        ASSERT_TRUE(driver.tap(screen->btn_NextStep()));

        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, c.title);
        EXPECT_EQ(driver.topAlert()->message, c.message);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    }
    // Pending requests are flushed so that any `sendCode` request would be counted.
    flushRequests();
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("sendCode")), 0);
}
