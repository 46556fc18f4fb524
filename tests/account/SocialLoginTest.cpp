// QQ, WeChat and Weibo log-ins on the log-in screen, driven end to end with the scripted social
// client against the sandbox and its object store.
#include "LoginFixture.h"

#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/services/PlatformLoginSheet.h"
#include "platform/ui/Button.h"
#include "sandbox/ObjectStore.h"
#include "sandbox/SocialPlatforms.h"

#include <QImage>
#include <QMutex>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>

using namespace logintest;

namespace {

using Outcome = svc::PlatformLoginResponse::Outcome;

// Builds a JSON reply and then overrides its status and content type. The WeChat user-info cases
// below count "application/json" as a failing reply, so the "text/plain" default is the type a
// successful query carries.
sandbox::Reply plainJson(const QJsonObject& object, int status = 200,
                         const QByteArray& contentType = "text/plain") {
    sandbox::Reply reply = sandbox::Reply::json(object);
    reply.status = status;
    reply.contentType = contentType;
    return reply;
}

// A successful "snsCallback" reply for member 20002. An undefined avatar leaves the "avatar" key
// out, and an empty string keeps the key with no value. The tests pass either one when the
// platform picture should be adopted, and "known.jpg" when it should not.
QJsonObject snsReply(const QJsonValue& avatar) {
    QJsonObject data{{"token", "sns-tok"}, {"member_id", "20002"}, {"valid_mobile", "N"},
                     {"valid_email", "Y"}, {"nickname", "小明"},   {"im_id", "im20002"}};
    if (!avatar.isUndefined())
        data.insert(QStringLiteral("avatar"), avatar);
    return {{"code", 1}, {"txt", ""}, {"data", data}};
}

// The "myHome" reply whose avatar ends up in keys::hostAvatar after an adoption, replacing
// whatever "snsCallback" wrote there.
const QJsonObject kMyHome{{"code", 1},
                          {"data", QJsonObject{{"avatar", "adopted.jpg"}, {"grade", 1}}}};

// One platform as the tests use it: the object name of its button on the log-in screen, the name
// given to the scripted social client, and the code that goes out as the "sns" parameter and is
// stored under keys::sns.
struct Platform {
    const char* button;
    QString name;
    QString code;
};
const Platform kQQ{"qqButton", QStringLiteral("qq"), QStringLiteral("2")};
const Platform kWeChat{"weChatButton", QStringLiteral("wxsession"), QStringLiteral("4")};
const Platform kWeibo{"sinaButton", QStringLiteral("sina"), QStringLiteral("1")};

class SocialLogin : public LoginFixture {
protected:
    // Adds the object store and two routes. The "/platform/" route serves the picture addresses
    // the profiles point at, and the "/wechat/sns/userinfo" route serves the WeChat user-info
    // query. Any other file under "/platform/" gets a 404, which the "a missing picture" case
    // relies on.
    void SetUp() override {
        LoginFixture::SetUp();
        objects = sandbox::ObjectStore::installOn(sandbox());
        sandbox().addRoute("GET", QStringLiteral("/platform/"),
                           [](const sandbox::RecordedRequest& request) {
                               sandbox::Reply reply;
                               if (request.path == u"/platform/head.png") {
                                   reply.body = support::pngPicture(40);
                                   reply.contentType = "image/png";
                               } else if (request.path == u"/platform/huge.png") {
                                   // 2 * 1024 * 1024 + 1 = 2097153 bytes, one byte past 2 MiB. The
                                   // "a picture over the size limit" case expects a body this
                                   // large not to be adopted.
                                   reply.body = QByteArray(2 * 1024 * 1024 + 1, 'x');
                                   reply.contentType = "image/png";
                               } else if (request.path == u"/platform/page.html") {
                                   // No content type is set here, so "page.html" arrives as a page
                                   // rather than as a picture.
                                   reply.body = "<html>not a picture</html>";
                               } else {
                                   reply = sandbox::Reply::text(404, QStringLiteral("no picture"));
                               }
                               return reply;
                           });
        sandbox().addRoute("GET", QStringLiteral("/wechat/sns/userinfo"),
                           [this](const sandbox::RecordedRequest&) {
                               // The reply is read under the same lock that setWechatReply takes,
                               // so a case can swap it between taps.
                               QMutexLocker lock(&wechatMutex);
                               return wechatReply;
                           });
        // The default reply has an openid, so a WeChat log-in gets past the user-info query unless
        // a case replaces this reply.
        setWechatReply(plainJson(
            {{"openid", "wxsession-user-1"}, {"unionid", "union-1"}, {"nickname", "小明"}}));
        // Whether the uploaded object was in the store when "updateAvatar" reached the server.
        sandbox().handle(
            QStringLiteral("updateAvatar"),
            [store = objects, seen = updateFoundObject](const sandbox::RecordedRequest& request) {
                *seen = store
                            ->object(QStringLiteral("korvane"),
                                     QStringLiteral("avatar/") +
                                         request.parameter(QStringLiteral("avatar")))
                            .has_value();
                // The lambda captures copies of the two shared pointers rather than this. The
                // store and the flag it writes therefore stay valid for as long as the sandbox
                // keeps the handler. The flag starts at -1, so 1 means the object was found and 0
                // means it was not.
                return sandbox::Reply::json({{"code", 1}, {"txt", ""}});
            });
    }

    void setWechatReply(sandbox::Reply reply) {
        QMutexLocker lock(&wechatMutex);
        wechatReply = std::move(reply);
    }

    // For example, with the default file this gives rootUrl() + "platform/head.png", which is the
    // 40-pixel PNG route above.
    QString pictureUrl(const QString& file = QStringLiteral("head.png")) {
        return sandbox().rootUrl() + QStringLiteral("platform/") + file;
    }

    // Every platform logs in successfully with its own account; QQ and Weibo give the picture
    // through their profile, WeChat with the account.
    void scriptPlatform(const Platform& p, const QString& profilePicture = {}) {
        // The account carries "<name>-user-1" as its user id and "<name>-token" as its token. It
        // carries a picture address only for WeChat. The profile's picture address defaults to
        // head.png, and a caller can point it at another route file to make the download fail.
        svc::PlatformLoginResponse response;
        response.outcome = Outcome::Success;
        response.account = {p.name + QStringLiteral("-user-1"), p.name + QStringLiteral("-token"),
                            QStringLiteral("小明"),
                            p.name == kWeChat.name ? pictureUrl() : QString()};
        social->scriptLogin(p.name, response);
        social->scriptProfile(
            p.name,
            {true,
             {{"screen_name", "小明"},
              {"profile_image_url", profilePicture.isEmpty() ? pictureUrl() : profilePicture}}});
    }

    // Finds the platform's button by its object name and taps it. It returns false if the tap
    // cannot be made, which the tests check with ASSERT_TRUE.
    bool tapPlatform(const Platform& p) {
        return driver.tap(driver.findByObjectName(QString::fromLatin1(p.button)));
    }

    std::shared_ptr<sandbox::ObjectStore> objects;
    // Stays at -1 until the "updateAvatar" handler runs.
    std::shared_ptr<std::atomic<int>> updateFoundObject = std::make_shared<std::atomic<int>>(-1);
    QMutex wechatMutex;
    sandbox::Reply wechatReply;
    // Holds the presented log-in controller for the length of the test.
    std::shared_ptr<LoginViewController> login;
};

// The sandbox as `scripts/run` starts it: its object store and nothing scripted.
class DemoSocialLogin : public LoginFixture {
protected:
    // Installs only the object store. The picture, WeChat and "updateAvatar" routes of SocialLogin
    // are left out, so the sandbox's own routes answer.
    void SetUp() override {
        LoginFixture::SetUp();
        objects = sandbox::ObjectStore::installOn(sandbox());
    }
    bool tapPlatform(const Platform& p) {
        return driver.tap(driver.findByObjectName(QString::fromLatin1(p.button)));
    }

    std::shared_ptr<sandbox::ObjectStore> objects;
    std::shared_ptr<LoginViewController> login;
};

// Runs the same test once for each of kQQ, kWeChat and kWeibo.
class EachPlatform : public SocialLogin, public ::testing::WithParamInterface<Platform> {};

} // namespace

TEST_P(EachPlatform, LogsInAndAdoptsThePlatformPictureWhenTheMemberHasNone) {
    const Platform p = GetParam();
    const bool wechat = p.name == kWeChat.name;
    scriptPlatform(p);
    // The empty avatar in this reply is what makes the log-in fetch and upload the platform
    // picture.
    scriptJson(QStringLiteral("snsCallback"), snsReply(QStringLiteral("")));
    scriptJson(QStringLiteral("myHome"), kMyHome);
    // A stale value from an earlier member. It shows that keys::hostAvatar is overwritten rather
    // than read as the current member's picture.
    defaults().setObject(QStringLiteral("old.jpg"), keys::hostAvatar); // an earlier member's
    // Records the order in which these keys are written, for the check on writes->entries below.
    watchWrites({keys::sns, keys::uid, keys::HostId, keys::valid_mobile, keys::valid_email,
                 keys::token, keys::hostAvatar, keys::nickName, keys::LoginRecord,
                 keys::SNSNummber});
    login = presentLogin();
    const QString usid = p.name + QStringLiteral("-user-1");

    ASSERT_TRUE(tapPlatform(p));

    const auto sns = waitForRequest(QStringLiteral("snsCallback"));
    ASSERT_TRUE(sns);
    // The parameters travel in this exact order. "token" is empty because nobody is logged in yet,
    // and "gender" is always "0".
    EXPECT_EQ(parameterOrder(*sns), (QStringList{"action", "duid", "token", "sns", "uid", "unionID",
                                                 "accessToken", "nickname", "gender"}));
    EXPECT_EQ(sns->parameter("token"), QString());
    EXPECT_EQ(sns->parameter("sns"), p.code);
    EXPECT_EQ(sns->parameter("uid"), usid);
    // Only WeChat fills unionID. For it, the expected value equals both the user id and the
    // default reply's openid.
    EXPECT_EQ(sns->parameter("unionID"), wechat ? QStringLiteral("wxsession-user-1") : QString());
    EXPECT_EQ(sns->parameter("accessToken"), p.name + QStringLiteral("-token"));
    EXPECT_EQ(sns->parameter("nickname"), QStringLiteral("小明"));
    EXPECT_EQ(sns->parameter("gender"), QStringLiteral("0"));
    // Every parameter is in the request body, and none is in the URL.
    EXPECT_TRUE(sns->url.query().isEmpty());

    const auto update = waitForRequest(QStringLiteral("updateAvatar"));
    ASSERT_TRUE(update);
    ASSERT_TRUE(waitForRequest(QStringLiteral("myHome")));
    // The log-in screen closes only after "myHome" has been asked for.
    ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));

    // The keys of "snsCallback" in their order, the tracker told after them.
    ASSERT_GE(writes->entries.size(), 12);
    // keys::hostAvatar appears twice among the twelve entries: at index 3 and again at index 9.
    // The final value comes from "myHome". The tracker's "addUser:" entry comes last.
    EXPECT_EQ(writes->entries.mid(0, 12),
              (QStringList{keys::sns, keys::uid, keys::SNSNummber, keys::hostAvatar, keys::token,
                           keys::HostId, keys::valid_mobile, keys::valid_email, keys::nickName,
                           keys::hostAvatar, keys::LoginRecord, "addUser:" + usid}));
    EXPECT_EQ(stored(keys::sns), p.code);
    EXPECT_EQ(Config::snsNummber(), p.code);
    EXPECT_EQ(stored(keys::uid), usid);
    EXPECT_EQ(stored(keys::HostId), QStringLiteral("20002"));
    EXPECT_EQ(stored(keys::token), QStringLiteral("sns-tok"));
    EXPECT_EQ(stored(keys::valid_mobile), QStringLiteral("N"));
    EXPECT_EQ(stored(keys::valid_email), QStringLiteral("Y"));
    EXPECT_EQ(stored(keys::nickName), QStringLiteral("小明"));
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginBySNS"));
    // The same keys as every other log-in road leaves.
    EXPECT_EQ(stored(QStringLiteral("myIM_id")), QStringLiteral("im20002"));
    EXPECT_EQ(stored(keys::hostAvatar), QStringLiteral("adopted.jpg")); // from "myHome"

    // The picture's source.
    const auto wechatQueries = routeRequests(QStringLiteral("/wechat/"));
    // WeChat gets its picture from the account and queries user info with the account's token, the
    // user id as openid, and lang zh_CN. It never asks for a profile. QQ and Weibo ask for a
    // profile exactly once and send no WeChat query.
    if (wechat) {
        ASSERT_EQ(wechatQueries.size(), 1);
        const QUrlQuery query(wechatQueries.first().url);
        EXPECT_EQ(query.queryItemValue("access_token"), QStringLiteral("wxsession-token"));
        EXPECT_EQ(query.queryItemValue("openid"), usid);
        EXPECT_EQ(query.queryItemValue("lang"), QStringLiteral("zh_CN"));
        EXPECT_TRUE(social->calls(QStringLiteral("requestUserProfile")).isEmpty());
    } else {
        EXPECT_TRUE(wechatQueries.isEmpty());
        EXPECT_EQ(social->calls(QStringLiteral("requestUserProfile")),
                  (QList<svc::ServiceCall>{{"requestUserProfile", {p.name}}}));
    }
    EXPECT_EQ(social->calls(QStringLiteral("loginWithPlatform")),
              (QList<svc::ServiceCall>{{"loginWithPlatform", {p.name}}}));

    // Uploaded with a signature the server issued, stored before "updateAvatar" named it.
    const QString avatar = update->parameter("avatar");
    EXPECT_EQ(parameterOrder(*update), (QStringList{"action", "duid", "token", "avatar"}));
    EXPECT_EQ(update->parameter("token"), QStringLiteral("sns-tok"));
    // The uploaded name is 32 lowercase hexadecimal characters followed by ".jpg".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.jpg$")).match(avatar).hasMatch())
        << avatar.toStdString();
    // 1 shows the object was already in the store when "updateAvatar" arrived.
    EXPECT_EQ(updateFoundObject->load(), 1);
    // Exactly one object was stored, under "korvane/avatar/<name>".
    EXPECT_EQ(objects->objectNames(), QStringList{QStringLiteral("korvane/avatar/") + avatar});
    const auto object =
        objects->object(QStringLiteral("korvane"), QStringLiteral("avatar/") + avatar);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, QByteArray("image/jpeg"));
    // The 40 × 40 PNG is stored as a JPEG of the same size.
    EXPECT_EQ(QImage::fromData(object->data, "JPEG").size(), QSize(40, 40));
    // The upload needed at least one "getCSToken" request, and the store refused none.
    EXPECT_GE(sandbox().requestCount(QStringLiteral("getCSToken")), 1);
    EXPECT_EQ(objects->refusedCount(), 0);
    EXPECT_TRUE(routeRequests(QStringLiteral("/static/")).size() >= 1);
    // No request of any kind is a DELETE.
    for (const auto& r : sandbox().requests())
        EXPECT_NE(r.method, QByteArray("DELETE")) << "no earlier avatar of this member to delete";
    EXPECT_FALSE(driver.topAlert());
    EXPECT_EQ(HUDView::currentOverlay(), nullptr);
}

// Names each instance by the platform's name, giving qq, wxsession and sina.
INSTANTIATE_TEST_SUITE_P(SocialLogin, EachPlatform, ::testing::Values(kQQ, kWeChat, kWeibo),
                         [](const ::testing::TestParamInfo<Platform>& info) {
                             return info.param.name.toStdString();
                         });

// When "snsCallback" already carries an avatar, the log-in skips the profile, the picture download
// and the upload.
TEST_F(SocialLogin, ReplyWithAnAvatarGoesStraightToMyHome) {
    scriptPlatform(kQQ);
    scriptJson(QStringLiteral("snsCallback"), snsReply(QStringLiteral("known.jpg")));
    scriptJson(QStringLiteral("myHome"), kMyHome);
    std::optional<QString> avatarAfterSns;
    // Keeps only the first non-null value written to keys::hostAvatar. That is the one
    // "snsCallback" wrote, before "myHome" replaces it.
    defaults().addObserver(&observerContext, keys::hostAvatar, [&](const auto&, const auto& v) {
        if (!avatarAfterSns && v)
            avatarAfterSns = std::get<QString>(*v);
    });
    login = presentLogin();

    ASSERT_TRUE(tapPlatform(kQQ));

    ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));
    EXPECT_EQ(actionsSent(), (QStringList{"snsCallback", "myHome"}));
    EXPECT_EQ(avatarAfterSns, QStringLiteral("known.jpg"));
    EXPECT_TRUE(social->calls(QStringLiteral("requestUserProfile")).isEmpty());
    EXPECT_TRUE(routeRequests(QStringLiteral("/platform/")).isEmpty());
    EXPECT_TRUE(objects->objectNames().isEmpty());
}

// Each platform answer that is not Success leaves the screen as it was. No request is sent, no
// alert or overlay appears, and none of the checked keys is stored.
TEST_F(SocialLogin, CancelledOrFailedPlatformLogInChangesNothing) {
    struct Case {
        Platform platform;
        Outcome outcome;
    };
    const Case cases[] = {{kQQ, Outcome::Cancelled},
                          {kWeChat, Outcome::Failed},
                          {kWeChat, Outcome::Cancelled},
                          {kWeibo, Outcome::Failed}};
    // One presentation serves every case, because nothing in these cases closes the screen.
    login = presentLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform.name.toStdString());
        svc::PlatformLoginResponse response;
        response.outcome = c.outcome;
        // Only the login is re-scripted for each case. No profile is scripted, because none should
        // be asked for.
        social->scriptLogin(c.platform.name, response);

        ASSERT_TRUE(tapPlatform(c.platform));
        driver.settle();
        // Settling and flushing first lets any late request show up before the checks.
        flushRequests();

        EXPECT_TRUE(actionsSent().isEmpty());
        EXPECT_TRUE(routeRequests(QStringLiteral("/wechat/")).isEmpty());
        EXPECT_FALSE(driver.topAlert());
        EXPECT_EQ(HUDView::currentOverlay(), nullptr);
        EXPECT_TRUE(loginPresented());
        for (const QString& key :
             {keys::token, keys::sns, keys::uid, keys::HostId, keys::LoginRecord, keys::SNSNummber})
            EXPECT_FALSE(stored(key)) << key.toStdString();
    }
}

// A failed WeChat user-info query stops the log-in before "snsCallback" is sent, and shows no
// alert.
TEST_F(SocialLogin, FailedWechatUserInfoQueryEndsTheLogInSilently) {
    struct Case {
        const char* what;
        sandbox::Reply reply;
    };
    const Case cases[] = {
        {"WeChat's error", plainJson({{"errcode", 40003}, {"errmsg", "invalid openid"}})},
        {"an error beside an openid",
         plainJson({{"errcode", 40001}, {"openid", "wxsession-user-1"}})},
        {"no openid", plainJson({{"nickname", "小明"}})},
        {"another content type",
         plainJson({{"openid", "wxsession-user-1"}}, 200, "application/json")},
        {"a failing status", plainJson({{"openid", "wxsession-user-1"}}, 500)},
        {"not JSON", sandbox::Reply::text(200, QStringLiteral("<html></html>"))},
    };
    // The login is scripted once and the screen is presented once for all cases, because each
    // failure leaves the screen open.
    scriptPlatform(kWeChat);
    login = presentLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setWechatReply(c.reply);
        // Requests are never cleared between these cases. The count before the tap is needed so
        // the wait below sees this round's query and not an earlier one.
        const auto before = routeRequests(QStringLiteral("/wechat/")).size();

        ASSERT_TRUE(tapPlatform(kWeChat));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return routeRequests(QStringLiteral("/wechat/")).size() > before; }));
        flushRequests();

        // Across every case so far, no "snsCallback" has been sent.
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("snsCallback")), 0);
        EXPECT_FALSE(driver.topAlert());
        EXPECT_FALSE(stored(keys::token));
        EXPECT_TRUE(loginPresented());
    }
}

// Each case gives a picture that cannot be adopted. The log-in still completes and closes, sends
// no "updateAvatar", and leaves keys::hostAvatar unset.
TEST_F(SocialLogin, PictureThatCannotBeAdoptedLetsTheMemberGoOnWithoutOne) {
    struct Case {
        const char* what;
        svc::PlatformProfileResponse profile;
        bool refuseSignature = false;
    };
    const Case cases[] = {
        {"a profile without data", {false, {}}},
        {"an address that is not http", {true, {{"profile_image_url", "file:///etc/hosts"}}}},
        {"no address", {true, {{"screen_name", "小明"}}}},
        {"a missing picture", {true, {{"profile_image_url", pictureUrl("missing.png")}}}},
        {"a page, not a picture", {true, {{"profile_image_url", pictureUrl("page.html")}}}},
        {"a picture over the size limit", {true, {{"profile_image_url", pictureUrl("huge.png")}}}},
        {"an upload the store refuses", {true, {{"profile_image_url", pictureUrl()}}}, true},
    };
    scriptPlatform(kQQ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox().clearRequests();
        // Clears the previous round's token, so the wait on keys::token below reflects this round.
        defaults().removeObjectForKey(keys::token);
        // The undefined avatar leaves the key out, which still leads to the profile and the
        // picture.
        scriptJson(QStringLiteral("snsCallback"), snsReply(QJsonValue()));
        // This summary has no avatar, so keys::hostAvatar stays unset. Its survey_point is what
        // the check near the end expects to find stored.
        scriptJson(QStringLiteral("myHome"),
                   {{"code", 1}, {"data", QJsonObject{{"survey_point", "70"}}}});
        social->scriptProfile(kQQ.name, c.profile);
        if (c.refuseSignature) // the server gives no authorization: the store refuses
            scriptJson(QStringLiteral("getCSToken"), {{"code", 1}, {"data", QJsonObject{}}});
        login = presentLogin();

        ASSERT_TRUE(tapPlatform(kQQ));
        ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::token).has_value(); }));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return !social->calls(QStringLiteral("requestUserProfile")).isEmpty(); }));
        // "a profile without data" and "no address" give an empty string here. The test waits for
        // the picture fetch only when the address starts with http.
        const QString url = c.profile.data.value(QStringLiteral("profile_image_url")).toString();
        if (url.startsWith(u"http")) {
            ASSERT_TRUE(driver.waitUntil(
                [&] { return !routeRequests(QStringLiteral("/platform/")).isEmpty(); }));
        }
        // The refused case also waits for the storage client to report done and for "getCSToken"
        // to have been asked, before checking that nothing was stored.
        if (c.refuseSignature) {
            ASSERT_TRUE(driver.waitUntil([&] {
                return svc::ObjectStorageClient::sharedClient().waitForDone(0) &&
                       sandbox().requestCount(QStringLiteral("getCSToken")) > 0;
            }));
        }
        flushRequests();

        // No picture to adopt: the log-in goes on to the member's summary and closes.
        ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("myHome")), 1);
        EXPECT_TRUE(objects->objectNames().isEmpty());
        EXPECT_EQ(stored(keys::token), QStringLiteral("sns-tok"));
        EXPECT_FALSE(stored(keys::hostAvatar));
        EXPECT_EQ(stored(keys::survey_point), QStringLiteral("70"));
        EXPECT_FALSE(driver.topAlert());
        // Clears the recorded calls and closes the screen, so the next round's waits start fresh.
        social->clearCalls();
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

// Each refusal of "snsCallback" shows one alert and stores none of the log-in keys. Only code -1
// gets tag 299. After the answer, code -1 leaves just the first navigation title, and every other
// case leaves the log-in screen on the stack.
TEST_F(SocialLogin, RefusedSnsCallbackShowsTheWarningAndStoresNothing) {
    struct Case {
        const char* what;
        QJsonObject reply;
        int status;
        QString message;
        int tag;
        QStringList titlesAfterAnswer;
    };
    const Case cases[] = {
        {"code -1", {{"code", -1}, {"txt", "登录已失效"}}, 200, "登录已失效", 299, {"首页"}},
        {"code 0",
         {{"code", 0}, {"txt", "该账号已被冻结"}},
         200,
         "该账号已被冻结",
         0,
         {"首页", "直接登录"}},
        {"transport",
         {{"code", 1}},
         500,
         "Request failed: internal server error (500)",
         0,
         {"首页", "直接登录"}},
        {"code 1 without data",
         {{"code", 1}, {"txt", "成功"}},
         200,
         "第三方登录失败",
         0,
         {"首页", "直接登录"}},
        {"code 1 without a token",
         {{"code", 1}, {"data", QJsonObject{{"member_id", "7"}}}},
         200,
         "第三方登录失败",
         0,
         {"首页", "直接登录"}},
        {"code 0 without a text", {{"code", 0}}, 200, "第三方登录失败", 0, {"首页", "直接登录"}},
    };
    scriptPlatform(kWeibo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(QStringLiteral("snsCallback"), c.reply, c.status);
        // The screen is pushed rather than presented, so driver.navigationTitles() shows what the
        // answer leaves on the stack.
        login = pushLogin();

        ASSERT_TRUE(tapPlatform(kWeibo));

        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(alert->tag, c.tag);
        EXPECT_EQ(HUDView::currentOverlay(), nullptr);
        for (const QString& key :
             {keys::token, keys::sns, keys::uid, keys::HostId, keys::LoginRecord})
            EXPECT_FALSE(stored(key)) << key.toStdString();
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_EQ(driver.navigationTitles(), c.titlesAfterAnswer);
    }
    // Across all cases, no profile was asked for and no "myHome" was sent.
    EXPECT_TRUE(social->calls(QStringLiteral("requestUserProfile")).isEmpty());
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("myHome")), 0);
}

// A refused "updateAvatar" shows the alert and sends no "myHome". The token from "snsCallback"
// stays stored and the screen stays open.
TEST_F(SocialLogin, RefusedUpdateAvatarShowsTheWarningAndSendsNoMyHome) {
    struct Case {
        const char* what;
        QJsonObject reply;
        int status;
        QString message;
        int tag;
    };
    const Case cases[] = {
        {"code -1", {{"code", -1}, {"txt", "登录已失效"}}, 200, "登录已失效", 299},
        {"transport", {{"code", 1}}, 500, "Request failed: internal server error (500)", 0},
    };
    scriptPlatform(kQQ);
    // The empty avatar sends every round through the upload to "updateAvatar".
    scriptJson(QStringLiteral("snsCallback"), snsReply(QStringLiteral("")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox().clearRequests();
        scriptJson(QStringLiteral("updateAvatar"), c.reply, c.status);
        login = presentLogin();

        ASSERT_TRUE(tapPlatform(kQQ));

        // The wait is longer because the download and the upload come before "updateAvatar".
        ASSERT_TRUE(driver.waitForAlert(10000));
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->tag, c.tag);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("myHome")), 0);
        EXPECT_EQ(stored(keys::token), QStringLiteral("sns-tok"));
        EXPECT_TRUE(loginPresented());
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // Closes the screen that stayed open, so the next round can present it again.
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(DemoSocialLogin, DemoAccountLogsInThroughThePlatformSheetWithTheDemoReplies) {
    // As `scripts/run` plays it: no scripted platform answer, the sandbox's WeChat and picture
    // routes and its demo replies.
    sandbox::SocialPlatforms::installOn(sandbox());
    // Each of these three actions is answered with its demo reply.
    for (const QString action : {"snsCallback", "updateAvatar", "myHome"})
        scriptJson(action, demoReply(action));
    login = presentLogin();

    // With no scripted answer, tapping WeChat shows the platform sheet. The test expects the
    // sheet's text, then taps its sign-in button.
    ASSERT_TRUE(tapPlatform(kWeChat));
    driver.settle();

    ASSERT_TRUE(driver.hasText(QStringLiteral("微信登录")));
    ASSERT_TRUE(driver.tap(driver.findButton(svc::PlatformLoginSheet::SignInTitle)));
    ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }, 10000));

    const auto sns = sandbox().requestsFor(QStringLiteral("snsCallback"));
    ASSERT_EQ(sns.size(), 1);
    // The demo account's openid goes out as both uid and unionID.
    EXPECT_EQ(sns.first().parameter("uid"), sandbox::SocialPlatforms::DemoWechatOpenId);
    EXPECT_EQ(sns.first().parameter("unionID"), sandbox::SocialPlatforms::DemoWechatOpenId);
    EXPECT_EQ(sns.first().parameter("accessToken"), sandbox::SocialPlatforms::DemoWechatToken);
    const auto update = sandbox().requestsFor(QStringLiteral("updateAvatar"));
    ASSERT_EQ(update.size(), 1);
    const auto object = objects->object(
        QStringLiteral("korvane"), QStringLiteral("avatar/") + update.first().parameter("avatar"));
    ASSERT_TRUE(object);
    // The demo picture is stored as a 64 × 64 JPEG.
    EXPECT_EQ(QImage::fromData(object->data, "JPEG").size(), QSize(64, 64));
    const QJsonObject home = demoReply(QStringLiteral("myHome")).value("data").toObject();
    // keys::hostAvatar ends as the avatar of the demo "myHome" reply.
    EXPECT_EQ(stored(keys::hostAvatar), home.value("avatar").toString());
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginBySNS"));
    EXPECT_FALSE(driver.topAlert());
}
