/*
 * Drives BaseViewController screens through a ScreenDriver that shows them in a navigation stack,
 * answers alerts and waits for later work. The tests check the log-in failure alert, the back
 * button, file sizes, the transport error alert and the return to the start page. Several tests
 * store a token and member keys first, then check that forgetting the log-in clears the member's
 * values but keeps the device's. Three tests read the src tree as text: they look for unchecked
 * navigationController()-> uses, for media picks without PMHttpTool::offRoad among their
 * arguments, and for declared keys missing from keys::all().
 */
#include "common/screens/BaseViewController.h"
#include "common/records/PictureAddress.h"
#include "common/records/RegisterManager.h"
#include "common/screens/ScreenRoutes.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/ObjectStorageSignature.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/ObjectStore.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Adds nothing, so each test sees only BaseViewController's own behaviour.
class PlainScreen : public BaseViewController {};

class BaseViewControllerTest : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for every TEST_F, so each test gets its own driver.
    support::ScreenDriver driver;
};

} // namespace

TEST_F(BaseViewControllerTest, LoginFailureAlertLeadsToTheLogInScreen) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    Config::setToken(QStringLiteral("expired"));
    store.setObject(QStringLiteral("120"), keys::survey_point);
    store.setObject(QStringLiteral("10001"), keys::HostId);
    store.setObject(QStringLiteral("小明"), keys::nickName);
    QStringList posted;
    QObject observer;
    // Records the object of every PresentNewView notification, so the test can check that
    // answering the alert posts BackToHome.
    ns::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("PresentNewView"),
        [&](const ns::Notification& n) { posted << n.object.toString(); });

    auto screen = std::make_shared<PlainScreen>();
    driver.showInNavigation(screen);
    ServerReply reply;
    reply.code = -1;
    reply.txt = QStringLiteral("登录已过期");
    // Code -1 with a text: the alert shows that text as its message and carries tag 99, the tag
    // this screen reacts to.
    screen->showAlertLoginFailure(reply);

    const auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_EQ(alert->message, QStringLiteral("登录已过期"));
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    EXPECT_EQ(alert->tag, 99);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    // The log-in screen is presented after the answer, not during it, so the test polls for it.
    ASSERT_TRUE(driver.waitUntil([&] { return screen->presentedViewController() != nullptr; }));
    auto* nav = dynamic_cast<ui::NavigationController*>(screen->presentedViewController().get());
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->topViewController()->title(), QStringLiteral("登录"));
    // Answering also forgets the log-in: the token and the three member keys stored above are
    // gone.
    EXPECT_FALSE(Config::token());
    EXPECT_FALSE(store.stringForKey(keys::survey_point));
    EXPECT_FALSE(store.stringForKey(keys::HostId));
    EXPECT_FALSE(store.stringForKey(keys::nickName));
    EXPECT_EQ(posted, QStringList{QStringLiteral("BackToHome")});
}

TEST_F(BaseViewControllerTest, LoginFailureWithoutATextSaysWhatFailed) {
    auto screen = std::make_shared<PlainScreen>();
    driver.showInNavigation(screen);
    // An empty text and a blank one both get the fixed message. Each round answers the alert and
    // dismisses the presented log-in screen, so the next alert starts from the same state.
    for (const QString& text : {QString(), QStringLiteral("  ")}) {
        ServerReply reply;
        reply.code = -1;
        reply.txt = text;
        screen->showAlertLoginFailure(reply);
        ASSERT_TRUE(driver.topAlert());
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录已失效，请重新登录"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        screen->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(BaseViewControllerTest, AlertsWithOtherTagsDoNothingHere) {
    Config::setToken(QStringLiteral("kept"));
    auto screen = std::make_shared<PlainScreen>();
    driver.showInNavigation(screen);
    // The alert is tagged 5 with the screen as its delegate. Answering it presents nothing and
    // keeps the token, which shows the screen acts only on tag 99.
    auto* alert =
        new ui::AlertView(QStringLiteral("提示"), QString(), screen.get(), QStringLiteral("确认"));
    alert->setTag(5);
    alert->show();
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(Config::token(), QStringLiteral("kept"));
}

TEST_F(BaseViewControllerTest, BackButtonPopsTheScreen) {
    auto first = std::make_shared<PlainScreen>();
    first->setTitle(QStringLiteral("一"));
    auto nav = driver.showInNavigation(first);
    auto second = std::make_shared<PlainScreen>();
    second->setTitle(QStringLiteral("二"));
    nav->pushViewController(second, false);
    driver.settle();
    ASSERT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));

    // The back button is found by its title. Tapping it pops the second screen, and waitUntil
    // allows the pop to finish later.
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("返回"))));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 1; }));
}

TEST_F(BaseViewControllerTest, BackTitleIsWholeInsideItsButtonBesideTheArrow) {
    auto first = std::make_shared<PlainScreen>();
    auto nav = driver.showInNavigation(first);
    nav->pushViewController(std::make_shared<PlainScreen>(), false);
    driver.settle();
    auto* back = driver.findButton(QStringLiteral("返回"));
    ASSERT_TRUE(back);

    const ui::Rect title = back->titleLabel()->frame();
    const ui::Rect image = back->imageView()->frame();
    // The 40 by 40 button must hold its whole title, at its fitted width and between x 0 and 40.
    EXPECT_EQ(back->bounds().size, ui::Size(40, 40));
    EXPECT_EQ(title.width(), back->titleLabel()->sizeThatFits({0, 0}).width) << "not cut";
    EXPECT_GE(title.x(), 0);
    EXPECT_LE(title.maxX(), 40);
    // The arrow (drawn from 6 points into its 22-point picture) stays inside the button.
    EXPECT_EQ(image.size, ui::Size(22, 22));
    EXPECT_GE(image.x() + 6, 0);
    EXPECT_LT(image.x(), 0) << "the -10 inset moves the picture left";
}

TEST_F(BaseViewControllerTest, FileSizeIsWholeKilobytes) {
    const QString path = support::testFolder() + QStringLiteral("/f.bin");
    // Whole kilobytes by integer division by 1024: 1023 bytes give 0, 1024 give 1, and 5000 give
    // 4, since 5000/1024 is about 4.88. A missing file gives -1.
    const std::vector<std::pair<int, qint64>> cases = {{1023, 0}, {1024, 1}, {5000, 4}};
    for (const auto& [bytes, kilobytes] : cases) {
        QFile file(path);
        // Truncate rewrites the same file each round, so its size is only this case's bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        EXPECT_EQ(BaseViewController::getFileSize(path), kilobytes) << bytes;
    }
    EXPECT_EQ(BaseViewController::getFileSize(path + QStringLiteral(".missing")), -1);
}

TEST_F(BaseViewControllerTest, TransportErrorAlertShowsTheSystemTextAndOnlyCloses) {
    Config::setToken(QStringLiteral("kept"));
    auto screen = std::make_shared<PlainScreen>();
    driver.showInNavigation(screen);
    ns::HttpError error;
    error.localizedDescription = QStringLiteral("未能连接到服务器。");

    screen->showTransportErrorAlert(error);

    const auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_EQ(alert->message, QStringLiteral("未能连接到服务器。"));
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    // Tag 0 rather than 99, so answering only closes the alert: nothing is presented and the token
    // stays.
    EXPECT_EQ(alert->tag, 0);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(Config::token(), QStringLiteral("kept"));
}

TEST_F(BaseViewControllerTest, StartPageAsRootForgetsTheLogInAndReplacesTheScreens) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    Config::setToken(QString()); // an empty token is a log-in too
    store.setObject(QStringLiteral("120"), keys::survey_point);
    store.setObject(QStringLiteral("10001"), keys::HostId);
    // The start page comes from this maker, so the test can recognise it by its title.
    ScreenRoutes::setFirstPageViewControllerMaker([] {
        auto start = std::make_shared<ui::ViewController>();
        start->setTitle(QStringLiteral("起始页"));
        return start;
    });
    std::weak_ptr<PlainScreen> weak;
    {
        auto screen = std::make_shared<PlainScreen>();
        screen->setTitle(QStringLiteral("表单"));
        driver.showInNavigation(screen);
        weak = screen;
    }

    // A static call: it replaces whatever stack is shown, not one screen's.
    BaseViewController::showStartPageAsRoot();
    driver.settle();

    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("起始页")});
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(Config::token());
    EXPECT_FALSE(store.stringForKey(keys::survey_point));
    EXPECT_FALSE(store.stringForKey(keys::HostId));
}

// A screen may have left its navigation stack by the time a reply, an alert's button or a late tap
// acts (popped meanwhile, its stack gone): every push or pop of src asks for the stack first, so
// such a screen does nothing there.
TEST(ScreenStack, EveryUseOfAScreensStackAsksForItFirst) {
    // The source tree is found next to POLLMINT_SANDBOX_DIR, a string literal joined with
    // "/../src" at compile time.
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    ASSERT_TRUE(src.exists());
    // Matches navigationController() directly followed by -> with optional whitespace between, so
    // a stack first taken into a checked variable does not match.
    static const QRegularExpression unchecked(QStringLiteral(R"(navigationController\(\)\s*->)"));
    QStringList found;
    int files = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ++files;
        // Splitting on newlines lets each hit be reported as file:line, with lines counted from 1.
        const QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (unchecked.match(lines.at(i)).hasMatch())
                found << QStringLiteral("%1:%2")
                             .arg(src.relativeFilePath(source.fileName()))
                             .arg(i + 1);
    }
    // Requiring more than 100 files keeps a wrong path or a near-empty tree from passing with
    // nothing scanned.
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char(' ')).toStdString();
}

// A pick of the media picker belongs to the log-in it starts under, as a request does: every
// pick of src hands the picker a step of the send call (PMHttpTool::offRoad) as its completion.
TEST(MediaPicks, EveryPickOfTheSourcesIsAStepOfTheSendCall) {
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    ASSERT_TRUE(src.exists());
    // Matches calls of pick or pickPhotos on the shared picker, with whitespace allowed around the
    // dot.
    static const QRegularExpression pick(
        QStringLiteral(R"(MediaPicker::shared\(\)\s*\.\s*(?:pick|pickPhotos)\()"));
    QStringList picks, unstepped;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        const QString file = src.relativeFilePath(source.fileName());
        if (file.startsWith(QLatin1String("platform/")))
            continue; // the picker itself
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        for (auto found = pick.globalMatch(text); found.hasNext();) {
            const auto match = found.next();
            // The call's arguments, up to its closing parenthesis.
            qsizetype end = match.capturedEnd();
            // Starts at depth 1, just after the call's opening parenthesis. The loop stops one
            // past the matching closing parenthesis or at the end of the text, so end bounds the
            // argument span.
            for (int depth = 1; end < text.size() && depth > 0; ++end)
                depth += text.at(end) == QLatin1Char('(')   ? 1
                         : text.at(end) == QLatin1Char(')') ? -1
                                                            : 0;
            // The line number is the count of newlines before the match, plus one.
            const QString at =
                file + QLatin1Char(':') +
                QString::number(text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
            picks << at;
            // Only the argument span is searched, so an offRoad call elsewhere in the file does
            // not count for this pick.
            if (!text.mid(match.capturedEnd(), end - match.capturedEnd())
                     .contains(QLatin1String("PMHttpTool::offRoad(")))
                unstepped << at;
        }
    }
    // At least three picks must be found, so a changed call spelling cannot leave the check with
    // nothing to test.
    EXPECT_GE(picks.size(), 3) << picks.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(unstepped.isEmpty()) << unstepped.join(QLatin1Char(' ')).toStdString();
}

TEST(StoredKeys, EveryDeclaredKeyHasOneOwner) {
    QFile header(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src/net/UserDefaultsKeys.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // Captures the quoted key text of each inline const QString declaration in the header.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(inline const QString \w+ = QStringLiteral\("([^"]+)"\))re"));
    QSet<QString> declared;
    for (auto it = declaration.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext();)
        declared.insert(it.next().captured(1));
    // More than 50 matches show the pattern still fits the header's format.
    ASSERT_GT(declared.size(), 50);

    QSet<QString> owned;
    // A key listed twice fails here. The set comparison below fails for a declared key with no
    // owner, or an owned key that was never declared.
    for (const keys::StoredKey& stored : keys::all()) {
        EXPECT_FALSE(owned.contains(stored.key)) << "twice: " << stored.key.toStdString();
        owned.insert(stored.key);
    }
    EXPECT_EQ(owned, declared);
}

TEST(StoredKeys, ThePersonalKeysAreTheMembersAndTheDeviceKeepsItsOwn) {
    // Every personal key listed must be a member key, and the device keys in the second loop must
    // not be.
    const QStringList member = keys::memberKeys();
    for (const char* key : {"token",       "uid",          "email",         "phoneNum",
                            "valid_email", "valid_mobile", "nickName",      "headerImage",
                            "hostAvatar",  "name",         "address",       "alipay",
                            "QQ",          "Host_idCard",  "Host_gender",   "Host_birthday",
                            "sex",         "birthday",     "marriage",      "education",
                            "job",         "salary",       "family_income", "house",
                            "car",         "city",         "baby",          "baby_birthday",
                            "cityCode",    "provinceCode", "my_uid",        "myIM_id",
                            "sns",         "HostId",       "survey_point",  "survey_num",
                            "news_num",    "LoginRecord",  "SNSNummber",    "isLogin",
                            "DuanXin"})
        EXPECT_TRUE(member.contains(QString::fromLatin1(key))) << key;
    for (const char* key :
         {"UDID_InKeychain", "APPFIRSTRun", "CFBundleVersion", "AfterNFShow", "AvailableAccount"})
        EXPECT_FALSE(member.contains(QString::fromLatin1(key))) << key;
}

TEST_F(BaseViewControllerTest, ForgettingTheLogInLeavesNothingOfTheMemberAndKeepsTheDevice) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    // Each key's value names its own key behind the same prefix, so the saved file can be searched
    // for any member's leftover.
    for (const keys::StoredKey& stored : keys::all())
        store.setObject(QStringLiteral("甲的") + stored.key, stored.key);
    // These two overwrite the values just stored for headerImage and hostAvatar with a picture's
    // bytes and an avatar file name.
    store.setData(QByteArray("jpeg of 甲"), keys::headerImage);
    store.setObject(QStringLiteral("avatar-of-a.jpg"), keys::hostAvatar);
    // The avatar's picture as the image cache keeps it, and another picture beside it.
    const QUrl avatar = PictureAddress::avatar(QStringLiteral("avatar-of-a.jpg"));
    const QUrl prize(QStringLiteral("http://127.0.0.1:1/image/prize/1.jpg"));
    QDir().mkpath(kit::ImageCache::diskCachePath());
    for (const QUrl& url : {avatar, prize}) {
        QFile file(kit::ImageCache::diskCacheFile(url));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    // RegisterManager's in-memory fields must be cleared as well as the stored keys.
    auto& record = RegisterManager::shareManager();
    record.setPhoneNum(QStringLiteral("13800000001"));
    record.setSex(QStringLiteral("女"));
    record.setHeaderImageData(QByteArray("jpeg"));

    BaseViewController::forgetLogin();

    // Keys owned by Owner::Device survive, and keys of every other owner are removed.
    for (const keys::StoredKey& stored : keys::all()) {
        EXPECT_EQ(store.objectForKey(stored.key).has_value(), stored.owner == keys::Owner::Device)
            << stored.key.toStdString();
    }
    EXPECT_FALSE(QFile::exists(kit::ImageCache::diskCacheFile(avatar)));
    EXPECT_TRUE(QFile::exists(kit::ImageCache::diskCacheFile(prize)));
    EXPECT_FALSE(record.phoneNum);
    EXPECT_FALSE(record.sex);
    EXPECT_FALSE(record.headerImageData);
    // On disk too: the settings file names none of the member's values.
    store.synchronize();
    // Waiting for pending writes ensures the file read next reflects the state after forgetLogin.
    ASSERT_TRUE(store.waitForWrites());
    QFile file(store.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(saved.contains(QStringLiteral("甲的token")));
    EXPECT_FALSE(saved.contains(QStringLiteral("甲的uid")));
    // AvailableAccount is a device key, so finding its value shows the file was written, not
    // emptied.
    EXPECT_TRUE(saved.contains(QStringLiteral("甲的AvailableAccount")));
}
