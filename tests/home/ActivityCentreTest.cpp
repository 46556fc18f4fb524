// The activity centre driven as a member would, against the sandbox: the activities' pages and
// their tasks, the empty view, the task panel, each kind of task submitted end to end with its
// upload checked in the object store, the failures, and the history.
#include "support/KeptScreenshot.h"
#include "support/Printing.h"

#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDView.h"
#include "home/ActivityViewController.h"
#include "home/HistoryActivityCell.h"
#include "home/HistoryActivityVC.h"
#include "home/NewActivityCell.h"
#include "home/QRCodeScanVC.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AnnounceMentDetailVC.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/Camera.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "sandbox/HttpServer.h"
#include "sandbox/ObjectStore.h"
#include "support/CodeImages.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"
#include "support/TestEnvironment.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMutex>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Action names of the activity list, an activity's tasks and a submission, as the sandbox records
// them.
const QString kActivities = QStringLiteral("myLiveActivitys");
const QString kTasks = QStringLiteral("getActivityTasks");
const QString kDoTask = QStringLiteral("doTask");

// The activity's info wraps "说明" and its aid in a paragraph; the description test checks exactly
// that text.
QJsonObject activity(const QString& aid, const QString& subject) {
    return {{"aid", aid},      {"subject", subject},         {"info", "<p>说明" + aid + "</p>"},
            {"reward", "500"}, {"start_date", "2026-01-01"}, {"end_date", "2099-12-31"},
            {"status", "1"}};
}

// The dates span from 2020 to 2099, so a task built here counts as running. `result` defaults to
// "0".
QJsonObject openTask(const QString& tid, const QString& type, const QString& subject,
                     const QString& result = QStringLiteral("0")) {
    return {{"tid", tid},      {"subject", subject},         {"info", "任务说明"},
            {"type", type},    {"start_date", "2020-01-01"}, {"end_date", "2099-12-31"},
            {"result", result}};
}

// `txt` is empty only for code 1 and "出错了" otherwise. `data` defaults to an empty array.
QJsonObject reply(int code, const QJsonValue& data = QJsonArray()) {
    return {{"code", code}, {"txt", code == 1 ? "" : "出错了"}, {"data", data}};
}

// The text of the progress HUD over `view`, or nullopt when there is none; tests compare it
// against a notice or against no notice at all.
std::optional<QString> noticeOver(ui::View* view) {
    if (auto* hud = kit::ProgressHUD::HUDForView(view))
        return hud->labelText();
    return std::nullopt;
}

class ActivityCentre : public SandboxFixture {
protected:
    // Every test starts with a token and host id 10001 set, the object store and a scripted media
    // picker installed, tasks answered per activity, and every "doTask" accepted. The 10001
    // reappears in uploaded object names as their "10001_" part.
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-activity"));
        ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("10001"), keys::HostId);
        store = sandbox::ObjectStore::installOn(sandbox());
        picker = std::make_shared<kit::ScriptedMediaPicker>();
        kit::MediaPicker::install(picker);
        // Tasks by activity, each reply after its own delay.
        sandbox().handle(kTasks, [this](const sandbox::RecordedRequest& request) {
            // The lock guards the two maps against setTasks while the handler reads them.
            QMutexLocker lock(&tasksMutex);
            const QString aid = request.parameter(QStringLiteral("activityId"));
            sandbox::Reply answer = sandbox::Reply::json(
                tasksByActivity.contains(aid) ? reply(1, tasksByActivity.value(aid)) : reply(2));
            answer.delayMs = delayByActivity.value(aid);
            return answer;
        });
        scriptJson(kDoTask, reply(1));
    }

    void TearDown() override {
        // Uploads may wait for the main thread (their signature reads the settings store).
        auto& storage = svc::ObjectStorageClient::sharedClient();
        // Polls the storage client for up to 60 s until its uploads are done, before it is reset.
        EXPECT_TRUE(support::waitUntil([&] { return storage.waitForDone(0); }, 60000));
        storage.reset();
        driver.setRoot(nullptr);
        // A submission under way keeps its screen until its outcome is told: let it be told
        // within this test, not over the next one's screen.
        std::weak_ptr<ActivityViewController> submitting = screen;
        screen.reset();
        nav.reset();
        support::waitUntil([&] { return submitting.expired(); }, 20000);
        driver.settle();
        // Removing the scripted picker keeps it from answering a later test's picks.
        kit::MediaPicker::install(nullptr);
        SandboxFixture::TearDown();
    }

    // Setting the same aid again replaces both its tasks and its delay.
    void setTasks(const QString& aid, const QJsonArray& tasks, int delayMs = 0) {
        QMutexLocker lock(&tasksMutex);
        tasksByActivity.insert(aid, tasks);
        delayByActivity.insert(aid, delayMs);
    }

    // The centre as the home page opens it, its activities answered with `activities`.
    void open(const QJsonArray& activities) {
        scriptJson(kActivities, reply(1, activities));
        auto home = std::make_shared<ui::ViewController>();
        home->setTitle(QStringLiteral("首页"));
        // A plain home controller sits beneath the centre, so the centre is pushed on top and
        // popping it returns to "首页".
        nav = driver.showInNavigation(home);
        // The home tab's bar is opaque: screens start under it.
        nav->navigationBar()->setTranslucent(false);
        screen = std::make_shared<ActivityViewController>();
        screen->setTitle(QStringLiteral("活动中心"));
        screen->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(screen, false);
        driver.settle();
    }
    // One activity with the given tasks.
    void openWithTasks(const QJsonArray& tasks) {
        setTasks(QStringLiteral("101"), tasks);
        open({activity(QStringLiteral("101"), QStringLiteral("手环试用"))});
        // The row count equals the number of tasks given, and waitForRows also waits for the
        // loading overlay to go.
        ASSERT_TRUE(waitForRows(int(tasks.size())));
    }

    // The store's signature answers late, so an upload is under way for a while.
    void signLate() {
        // Every signature request waits 400 ms before it is answered, which leaves time to act on
        // the screen while an upload is pending.
        sandbox().handle(QStringLiteral("getCSToken"),
                         [store = store](const sandbox::RecordedRequest& r) {
                             sandbox::Reply answer = store->answerToken(r);
                             answer.delayMs = 400;
                             return answer;
                         });
    }

    // Counts only section 0 of the screen's table.
    int rows() const { return screen->tableView()->numberOfRowsInSection(0); }
    bool waitForRows(int count) {
        return driver.waitUntil(
            [&] { return rows() == count && HUDView::currentOverlay() == nullptr; });
    }
    bool waitForCount(const QString& action, int count, int timeoutMs = 5000) {
        // Passes at any count of `count` or more, not only at exactly `count`.
        return driver.waitUntil([&] { return sandbox().requestCount(action) >= count; }, timeoutMs);
    }
    bool tapRow(int row) { return driver.tapRow(screen->tableView(), {0, row}); }
    // The panel can be null before it is first shown, which is why panelShown checks it first.
    TodoTaskView* panel() const { return screen->doTaskView(); }
    bool panelShown() const { return panel() && panel()->isShown(); }

    support::ScreenDriver driver;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ActivityViewController> screen;
    std::shared_ptr<sandbox::ObjectStore> store;
    std::shared_ptr<kit::ScriptedMediaPicker> picker;
    QMutex tasksMutex;
    QHash<QString, QJsonArray> tasksByActivity;
    QHash<QString, int> delayByActivity;
};

// Three activities give three header pages of 320 by 95 laid side by side, 960 wide in all. The
// first page hides its left button and the last hides its right. Only the current activity's tasks
// are listed.
TEST_F(ActivityCentre, PagesOfSeveralActivitiesEachLoadTheirOwnTasks) {
    setTasks(QStringLiteral("101"), {openTask("1", "1", "甲一"), openTask("2", "4", "甲二")});
    setTasks(QStringLiteral("102"), {openTask("3", "2", "乙一")});
    setTasks(QStringLiteral("103"),
             {openTask("4", "3", "丙一"), openTask("5", "3", "丙二"), openTask("6", "4", "丙三")});
    open({activity("101", "手环试用"), activity("102", "洗发水"), activity("103", "咖啡机")});
    ASSERT_TRUE(waitForRows(2));

    // A single activities request at offset 0 for 10 rows.
    const auto activities = sandbox().requestsFor(kActivities);
    ASSERT_EQ(activities.size(), 1);
    EXPECT_EQ(activities[0].parameter("offset"), QStringLiteral("0"));
    EXPECT_EQ(activities[0].parameter("rows"), QStringLiteral("10"));
    const auto pages = screen->headerPages();
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[std::size_t(i)]->frame(), (ui::Rect{i * 320.0, 0, 320, 95}));
    EXPECT_TRUE(pages[0]->slideToLeftBtn()->isHidden());
    EXPECT_FALSE(pages[0]->slideToRight()->isHidden());
    EXPECT_TRUE(pages[2]->slideToRight()->isHidden());
    // The date label joins the activity's start and end dates with a dash.
    EXPECT_EQ(pages[1]->dateLabel()->text(), QStringLiteral("2026-01-01—2099-12-31"));
    EXPECT_EQ(screen->headerScrollView()->contentSize(), (ui::Size{960, 0}));
    EXPECT_TRUE(driver.hasText(QStringLiteral("甲一")));

    // Resting on the third page makes the third activity current.
    screen->headerScrollView()->setContentOffset({640, 0});
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(screen->currentActivityIndex(), 2);
    EXPECT_EQ(sandbox().requestsFor(kTasks).constLast().parameter("activityId"),
              QStringLiteral("103"));
    EXPECT_TRUE(driver.hasText(QStringLiteral("丙三")));

    // The slide button on the left pages back by one.
    ASSERT_TRUE(driver.tap(pages[2]->slideToLeftBtn()));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(screen->currentActivity().aid, QStringLiteral("102"));
    EXPECT_TRUE(driver.hasText(QStringLiteral("乙一")));
}

// Activity 101's tasks are answered after 600 ms. The swipe to 102 happens first, and 101's late
// reply must not replace 102's rows.
TEST_F(ActivityCentre, LateTasksOfAPageTheMemberLeftAreDropped) {
    setTasks(QStringLiteral("101"), {openTask("1", "1", "甲一")}, 600);
    setTasks(QStringLiteral("102"), {openTask("3", "2", "乙一"), openTask("4", "2", "乙二")});
    open({activity("101", "手环试用"), activity("102", "洗发水")});
    // The swipe happens only once 101's request has been sent, so its slow reply is really
    // pending.
    ASSERT_TRUE(waitForCount(kTasks, 1));

    screen->headerScrollView()->setContentOffset({320, 0});

    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(kTasks) == 2; }));
    // Give the slow first reply time to land: it changes nothing.
    driver.waitUntil([] { return false; }, 900);
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(driver.hasText(QStringLiteral("甲一")));
}

// With reply(2) for the activities, the empty view is shown, the table and header are hidden, and
// no tasks are asked for.
TEST_F(ActivityCentre, NoActivityShowsTheAnimatedEmptyView) {
    scriptJson(kActivities, reply(2));
    auto home = std::make_shared<ui::ViewController>();
    nav = driver.showInNavigation(home);
    screen = std::make_shared<ActivityViewController>();
    nav->pushViewController(screen, false);

    ASSERT_TRUE(driver.waitUntil([&] { return screen->noActivityView() != nullptr; }));
    driver.settle();
    EXPECT_TRUE(driver.hasText(QStringLiteral("高额奖励的产品试用活动会显示在这里")));
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->headerScrollView()->isHidden());
    EXPECT_EQ(screen->noActivityView()->frame(), (ui::Rect{0, -64, 320, 568}));
    // The check waits until circle 4 is no longer hidden before measuring circle 0.
    ASSERT_TRUE(driver.waitUntil([&] { return !screen->noActivityView()->circle(4)->isHidden(); }));
    EXPECT_EQ(screen->noActivityView()->circle(0)->frame().size, (ui::Size{71, 71}));
    EXPECT_EQ(sandbox().requestCount(kTasks), 0);
}

// Row 0 has already ended and row 1 has not started, so each shows a notice only. Row 2 (result
// "4") does nothing. Row 3, a type "3" task with result "3", opens the panel.
TEST_F(ActivityCentre, RowTapsFollowTheTaskState) {
    openWithTasks({QJsonObject{{"tid", "1"},
                               {"subject", "已结束"},
                               {"type", "1"},
                               {"start_date", "2020-01-01"},
                               {"end_date", "2020-01-02"},
                               {"result", "0"}},
                   QJsonObject{{"tid", "2"},
                               {"subject", "未开始"},
                               {"type", "1"},
                               {"start_date", "2099-01-01"},
                               {"end_date", "2099-01-02"},
                               {"result", "0"}},
                   openTask("3", "1", "合格的", "4"), openTask("4", "3", "不合格的", "3")});
    const struct {
        int row;
        const char* notice; // nullptr: none
        bool panel;
    } cases[] = {{0, "该任务已经结束", false},
                 {1, "该任务还未开始", false},
                 {2, nullptr, false},
                 {3, nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(tapRow(c.row));
        driver.settle();
        EXPECT_EQ(noticeOver(driver.window()).value_or(QString()),
                  c.notice ? QString::fromUtf8(c.notice) : QString());
        EXPECT_EQ(panelShown(), c.panel);
        // Hiding the HUDs after each case keeps one case's notice from being read by the next.
        kit::ProgressHUD::hideAllHUDsForView(driver.window(), false);
    }
    // These checks apply to the panel left open by the last case, whose current task is tid 4.
    EXPECT_FALSE(panel()->takeVedioFromCameraBtn()->isEnabled());
    EXPECT_FALSE(panel()->takeVedioFromAlumBtn()->isEnabled());
    EXPECT_EQ(screen->currentTask().tid, QStringLiteral("4"));
    ASSERT_TRUE(driver.tap(panel()->cancleBtn()));
    EXPECT_FALSE(panelShown());
}

TEST_F(ActivityCentre, TextTaskIsSubmittedAndTheListReloads) {
    openWithTasks({openTask("1004", "4", "写下使用感受")});
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(panelShown());
    // The panel covers the whole 320 by 568 window.
    EXPECT_EQ(panel()->frame(), (ui::Rect{0, 0, 320, 568})) << "over the navigation bar too";
    ASSERT_TRUE(driver.tap(panel()->submitBtn()));
    driver.settle();
    // Tapping submit with no text sends no request.
    EXPECT_EQ(sandbox().requestCount(kDoTask), 0) << "an empty text sends nothing";

    ASSERT_TRUE(driver.type(panel()->textView(), QStringLiteral("戴着很舒服")));
    ASSERT_TRUE(driver.tap(panel()->submitBtn()));

    const auto sent = waitForRequest(kDoTask);
    ASSERT_TRUE(sent);
    // The expected body is compared byte for byte. The duid is taken from the request itself,
    // since the test does not set it.
    EXPECT_EQ(
        sent->parameterText,
        QStringLiteral(
            R"({"action":"doTask","duid":"%1","token":"tok-activity","taskId":"1004","data":"戴着很舒服"})")
            .arg(sent->parameter("duid"))
            .toUtf8());
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("任务提交成功"));
    // A successful text submission shows alert tag 1000, closes the panel and loads the task list
    // a second time.
    EXPECT_EQ(driver.topAlert()->tag, 1000);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(waitForCount(kTasks, 2)) << "the list loads again";
}

TEST_F(ActivityCentre, PhotoFromTheAlbumIsUploadedWideAndSubmittedByItsObjectName) {
    openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
    // A 640 by 480 photo is stored as a 1024 by 768 JPEG: scaled up to width 1024 with its 4:3
    // shape kept.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(30, 160, 90));
    picker->answerWithImage(ui::Image(photo));
    ASSERT_TRUE(tapRow(0));

    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));

    EXPECT_FALSE(panelShown());
    const auto sent = waitForRequest(kDoTask, 30000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1001"));
    const QString name = sent->parameter("data");
    // The object name is activity/<aid>/<tid>/<host id>_ followed by 14 digits, an optional
    // _number and .jpg; here that is activity/101/1001/10001_….
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^activity/101/1001/10001_\\d{14}(_\\d+)?\\.jpg$"))
            .match(name)
            .hasMatch())
        << name.toStdString();
    const auto object = store->object(QStringLiteral("korvane"), name);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(QImage::fromData(object->data).size(), QSize(1024, 768));
    EXPECT_EQ(picker->requests().back().sourceType, kit::MediaSourceType::PhotoLibrary);
    const auto& album = static_cast<svc::ScriptedPhotoAlbum&>(svc::PhotoAlbum::shared());
    // A picture taken from the album is not saved to the album again.
    EXPECT_TRUE(album.saved.empty()) << "a picture from the album is not saved again";
    ASSERT_TRUE(driver.waitForAlert());
    // By the time the outcome alert shows, the upload notice has been removed.
    EXPECT_EQ(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr);
}

// A camera shot is saved to the album at width 1024. When no camera is available, tapping the
// camera button shows a notice, asks the picker for nothing and presents nothing.
TEST_F(ActivityCentre, CameraShotIsKeptInTheAlbumAndWithoutACameraNothingOpens) {
    openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
    picker->setCameraAvailable(true);
    QImage shot(3264, 2448, QImage::Format_RGB32);
    shot.fill(Qt::darkBlue);
    picker->answerWithImage(ui::Image(shot));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromCameraBtn()));
    const auto sent = waitForRequest(kDoTask, 30000);
    ASSERT_TRUE(sent);
    const auto& album = static_cast<svc::ScriptedPhotoAlbum&>(svc::PhotoAlbum::shared());
    ASSERT_EQ(album.saved.size(), 1u);
    EXPECT_EQ(album.saved[0].toQImage().width(), 1024);
    EXPECT_EQ(picker->requests().back().sourceType, kit::MediaSourceType::Camera);
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    picker->setCameraAvailable(false);
    // The picker request count before the second tap, so the check below proves that the tap asked
    // for no pick.
    const auto asked = picker->requests().size();
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromCameraBtn()));
    driver.settle();
    EXPECT_EQ(noticeOver(driver.window()), QStringLiteral("没有可用的相机"));
    EXPECT_EQ(picker->requests().size(), asked);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ActivityCentre, VideoIsExportedUploadedInPartsAndItsFileDeleted) {
    const QString clip = support::testFolder() + QStringLiteral("/clip.mov");
    ASSERT_TRUE(support::makeVideo(clip, 3, {1280, 720}));
    openWithTasks({openTask("1003", "3", "拍一段开箱视频", "1")});
    // A 16 KiB part size splits even a short clip into several parts.
    svc::ObjectStorageClient::sharedClient().setPartSize(16 * 1024);
    picker->answerWithMovie(QUrl::fromLocalFile(clip));
    ASSERT_TRUE(tapRow(0));

    ASSERT_TRUE(driver.tap(panel()->takeVedioFromAlumBtn()));

    const auto sent = waitForRequest(kDoTask, 60000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1003"));
    const QString name = sent->parameter("data");
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^activity/101/1003/10001_\\d{14}(_\\d+)?\\.mp4$"))
            .match(name)
            .hasMatch())
        << name.toStdString();
    const auto object = store->object(QStringLiteral("korvane"), name);
    ASSERT_TRUE(object);
    // The stored content type is the literal "mp4". Bytes 4 to 7 of an MP4 file hold the "ftyp"
    // box type, so the stored data is an exported MP4 and not the original .mov.
    EXPECT_EQ(object->contentType, QByteArray("mp4"));
    EXPECT_EQ(object->data.mid(4, 4), QByteArray("ftyp"));
    const auto request = picker->requests().back();
    // The video pick comes from the saved photos album, is limited to movies and has a 30 s cap.
    EXPECT_EQ(request.sourceType, kit::MediaSourceType::SavedPhotosAlbum);
    EXPECT_EQ(request.mediaTypes, QList<kit::MediaType>{kit::MediaType::Movie});
    EXPECT_DOUBLE_EQ(request.videoMaximumDuration, 30);
    // No .mp4 remains in the documents directory once the upload is done.
    EXPECT_TRUE(QDir(ns::Sandbox::documentsDirectory())
                    .entryList({QStringLiteral("*.mp4")}, QDir::Files)
                    .isEmpty())
        << "the exported file goes once uploaded";
}

// A 31 s clip is refused with a notice. The upload notice goes, nothing is stored and no "doTask"
// is sent.
TEST_F(ActivityCentre, VideoLongerThanThirtySecondsIsRefused) {
    const QString clip = support::testFolder() + QStringLiteral("/long.mov");
    ASSERT_TRUE(support::makeVideo(clip, 31));
    openWithTasks({openTask("1003", "3", "拍一段开箱视频")});
    picker->answerWithMovie(QUrl::fromLocalFile(clip));
    ASSERT_TRUE(tapRow(0));

    ASSERT_TRUE(driver.tap(panel()->takeVedioFromAlumBtn()));

    ASSERT_TRUE(driver.waitUntil([&] { return noticeOver(driver.window()).has_value(); }));
    EXPECT_EQ(noticeOver(driver.window()), QStringLiteral("视频长度不能大于30秒"));
    EXPECT_EQ(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr)
        << "the upload notice of the pick goes with the refusal";
    driver.settle();
    EXPECT_TRUE(store->objectNames().isEmpty());
    EXPECT_EQ(sandbox().requestCount(kDoTask), 0);
}

TEST_F(ActivityCentre, ScannedCodeAnswersACodeTask) {
    openWithTasks({openTask("1002", "2", "扫描包装盒上的二维码")});
    ASSERT_TRUE(tapRow(0));
    // The button's title shows whole: "扫一扫", not cut at its sides.
    EXPECT_TRUE(support::showsWhole(driver, panel()->scanBtn()->titleLabel()));
    ASSERT_TRUE(driver.tap(panel()->scanBtn()));
    ASSERT_TRUE(driver.waitUntil([&] {
        return std::dynamic_pointer_cast<QRCodeScanVC>(nav->topViewController()) != nullptr;
    }));
    EXPECT_FALSE(panelShown());

    const QImage code = support::qrCodeImage(QStringLiteral("BOX-42-7731"));
    auto& camera = static_cast<svc::ScriptedCamera&>(svc::Camera::shared());
    // The code image is centred in a 320 by 568 camera frame, at 160 and 284 less half its size.
    camera.deliver(
        support::cameraFrame({320, 568}, code, {160 - code.width() / 2, 284 - code.height() / 2}));

    const auto sent = waitForRequest(kDoTask);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1002"));
    // The scanned text itself is sent as the task's data, and the scanner then pops back to the
    // centre.
    EXPECT_EQ(sent->parameter("data"), QStringLiteral("BOX-42-7731"));
    EXPECT_TRUE(driver.waitUntil([&] { return nav->topViewController() == screen; }));
}

// An upload submits for the activity and task that were current when the pick was made, even
// though both change before the upload ends.
TEST_F(ActivityCentre, UploadKeepsTheActivityAndTaskItStartedFor) {
    const QString clip = support::testFolder() + QStringLiteral("/clip.mov");
    ASSERT_TRUE(support::makeVideo(clip, 2));
    setTasks(QStringLiteral("101"),
             {openTask("1003", "3", "拍一段开箱视频"), openTask("1004", "4", "写感受")});
    setTasks(QStringLiteral("102"), {openTask("2001", "4", "乙的任务")});
    open({activity("101", "手环试用"), activity("102", "洗发水")});
    ASSERT_TRUE(waitForRows(2));
    picker->answerWithMovie(QUrl::fromLocalFile(clip));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takeVedioFromAlumBtn()));
    ASSERT_TRUE(driver.waitUntil([&] {
        return screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag) != nullptr;
    }));

    // While the video is on its way, another task and another activity become current.
    screen->tableViewDidSelectRowAtIndexPath(screen->tableView(), {0, 1});
    screen->downViewDownDown();
    screen->headerScrollView()->setContentOffset({320, 0});
    EXPECT_EQ(screen->currentTask().tid, QStringLiteral("1004"));
    EXPECT_EQ(screen->currentActivity().aid, QStringLiteral("102"));

    const auto sent = waitForRequest(kDoTask, 60000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1003"));
    // The object path still names activity 101 and task 1003.
    EXPECT_TRUE(sent->parameter("data").startsWith(QStringLiteral("activity/101/1003/")));
}

TEST_F(ActivityCentre, FailedUploadTellsTheMemberAndCanBeTriedAgain) {
    openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // The signature request answers code 0, so the upload fails with a "上传失败" notice and no
    // "doTask" is sent.
    scriptJson(QStringLiteral("getCSToken"), {{"code", 0}, {"txt", "签名失败"}});
    picker->answerWithImage(ui::Image(photo));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));

    ASSERT_TRUE(driver.waitUntil(
        [&] { return noticeOver(driver.window()) == QStringLiteral("上传失败"); }, 30000));
    EXPECT_EQ(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr);
    EXPECT_EQ(sandbox().requestCount(kDoTask), 0);

    // clearScripts also drops the "doTask" script from SetUp, so it is scripted again before
    // retrying.
    sandbox().clearScripts();
    scriptJson(kDoTask, reply(1));
    // The retry waits until the failure notice has gone.
    ASSERT_TRUE(driver.waitUntil([&] { return !noticeOver(driver.window()).has_value(); }));
    picker->answerWithImage(ui::Image(photo));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));

    const auto sent = waitForRequest(kDoTask, 30000);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(store->object(QStringLiteral("korvane"), sent->parameter("data")).has_value());
    // The submission's outcome is told, here and not over the next test's screen.
    ASSERT_TRUE(driver.waitUntil([&] {
        return driver.topAlert() && driver.topAlert()->message == QStringLiteral("任务提交成功");
    }));
}

// The media buttons' guard spans the pick, the upload and its "doTask": while an upload is under
// way a media button opens no picker; a cancelled pick sends nothing and leaves them free.
TEST_F(ActivityCentre, MediaButtonsTakeNoPickWhileAnUploadIsUnderWayAndACancelFreesThem) {
    // The gate holds the signature reply until open() is called, so the upload stays pending for
    // as long as the test needs.
    auto signing = std::make_shared<sandbox::ReplyGate>();
    sandbox().handle(QStringLiteral("getCSToken"),
                     [store = store, signing](const sandbox::RecordedRequest& r) {
                         sandbox::Reply answer = store->answerToken(r);
                         answer.gate = signing;
                         return answer;
                     });
    openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);

    // A cancelled pick presents and dismisses the picker, sends nothing and leaves no upload
    // notice.
    picker->answerWithCancel();
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));
    ASSERT_TRUE(driver.waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    EXPECT_EQ(picker->requests().size(), 1u);
    EXPECT_EQ(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr);

    picker->answerWithImage(ui::Image(photo));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));
    ASSERT_EQ(picker->requests().size(), 2u) << "the cancel left the buttons free";
    // The second pick's upload has asked for its signature and is now held at the gate.
    ASSERT_TRUE(waitForCount(QStringLiteral("getCSToken"), 1, 30000));

    picker->answerWithImage(ui::Image(photo));
    // Calling the screen's pick methods directly, not through the panel, shows that the guard sits
    // in the methods themselves.
    screen->takePictureFromLibrary();
    screen->takeVedioFromLibrary();
    driver.settle();
    EXPECT_EQ(picker->requests().size(), 2u) << "no pick while the upload is under way";
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    signing->open();
    ASSERT_TRUE(waitForCount(kDoTask, 1, 30000));
    ASSERT_TRUE(driver.waitUntil([&] {
        return driver.topAlert() && driver.topAlert()->message == QStringLiteral("任务提交成功");
    }));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));
    // The guard is only released after the submission's outcome alert has been answered.
    EXPECT_EQ(picker->requests().size(), 3u) << "free again once the submission has its outcome";
    ASSERT_TRUE(waitForCount(kDoTask, 2, 30000));
    ASSERT_TRUE(driver.waitUntil([&] {
        return driver.topAlert() && driver.topAlert()->message == QStringLiteral("任务提交成功");
    }));
}

// A refused submission (code 0) alerts with tag 0, and a lost log-in (code -1) alerts with tag 99.
// Either way the panel stays open and the list is not reloaded.
TEST_F(ActivityCentre, RefusedOrLostSubmissionsAlertAndLeaveThePanel) {
    const struct {
        int code;
        int tag;
    } cases[] = {{0, 0}, {-1, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sandbox().clearScripts();
        // Each case clears the scripts and scripts its own answer before opening a fresh centre.
        scriptJson(kDoTask, {{"code", c.code}, {"txt", "任务已关闭"}});
        openWithTasks({openTask("1004", "4", "写感受")});
        ASSERT_TRUE(tapRow(0));
        ASSERT_TRUE(driver.type(panel()->textView(), QStringLiteral("很好")));
        ASSERT_TRUE(driver.tap(panel()->submitBtn()));

        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("任务已关闭"));
        EXPECT_EQ(driver.topAlert()->tag, c.tag);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(sandbox().requestCount(kTasks), 1) << "the list stays";
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // Clearing requests after each case makes the count of 1 for tasks apply to each case
        // alone.
        sandbox().clearRequests();
    }
    // The final check follows the -1 case, which cleared the token.
    EXPECT_FALSE(Config::token().has_value()) << "the lost log-in is forgotten";
}

TEST_F(ActivityCentre, UploadFinishedAfterTheMemberLeftIsSubmittedAndItsOutcomeTold) {
    struct Case {
        const char* what;
        QJsonObject answer;
        QString title;
        QString message;
        int tag;
    };
    const Case cases[] = {
        {"accepted", reply(1), "恭喜", "任务提交成功", ActivityViewController::SuccessAlertTag},
        {"refused", {{"code", 0}, {"txt", "任务已关闭"}}, "警告", "任务已关闭", 0},
        {"log-in lost",
         {{"code", -1}, {"txt", "登录已失效"}},
         "警告",
         "登录已失效",
         BaseViewController::LoginFailureAlertTag},
    };
    // The late signature keeps each upload pending long enough to pop the centre while it is still
    // on its way.
    signLate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The token is set again for each case, because the log-in case clears it.
        Config::setToken(QStringLiteral("tok-activity"));
        sandbox().clearRequests();
        scriptJson(kDoTask, c.answer);
        openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::yellow);
        picker->answerWithImage(ui::Image(photo));
        ASSERT_TRUE(tapRow(0));
        ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));
        ASSERT_TRUE(waitForCount(QStringLiteral("getCSToken"), 1, 30000));

        std::weak_ptr<ActivityViewController> gone = screen;
        // Popping the centre and dropping the test's reference leaves only the pending upload
        // holding the screen.
        nav->popViewControllerAnimated(false);
        screen.reset();

        const auto sent = waitForRequest(kDoTask, 30000);
        ASSERT_TRUE(sent) << "the upload is submitted";
        EXPECT_EQ(sent->parameter("taskId"), QStringLiteral("1001"));
        EXPECT_TRUE(store->object(QStringLiteral("korvane"), sent->parameter("data")));
        ASSERT_TRUE(driver.waitForAlert(10000));
        // The alert shows over the home page, the only screen left in the navigation.
        EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("首页")});
        EXPECT_EQ(driver.topAlert()->title, c.title);
        EXPECT_EQ(driver.topAlert()->message, c.message);
        EXPECT_EQ(driver.topAlert()->tag, c.tag);
        // With the centre gone, no task list is loaded again.
        EXPECT_EQ(sandbox().requestCount(kTasks), 1) << "no list to reload";
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // Only for a lost log-in: the log-in screen is presented over the navigation and the token
        // is cleared, and it is dismissed before the next case.
        if (c.tag == BaseViewController::LoginFailureAlertTag) {
            EXPECT_NE(nav->presentedViewController(), nullptr)
                << "the log-in screen comes over the page shown";
            EXPECT_FALSE(Config::token().has_value());
            nav->dismissViewControllerAnimated(false);
        }
        // The centre is released only after its outcome has been told.
        EXPECT_TRUE(driver.waitUntil([&] { return gone.expired(); })) << "then the screen goes";
        driver.setRoot(nullptr);
        nav.reset();
        driver.settle();
    }
}

// Removing the token while the signature is pending makes the finished upload remove its notice
// without sending "doTask".
TEST_F(ActivityCentre, UploadFinishedWithoutATokenTakesTheNoticeAway) {
    signLate();
    openWithTasks({openTask("1001", "1", "拍一张佩戴照")});
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::cyan);
    picker->answerWithImage(ui::Image(photo));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(panel()->takePictureFromAlumBtn()));
    ASSERT_TRUE(waitForCount(QStringLiteral("getCSToken"), 1, 30000));
    ASSERT_NE(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr);

    Config::removeToken();

    EXPECT_TRUE(driver.waitUntil(
        [&] {
            return screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag) == nullptr;
        },
        30000));
    EXPECT_EQ(sandbox().requestCount(kDoTask), 0);
}

TEST_F(ActivityCentre, DescriptionAndHistoryOpenFromTheCentre) {
    openWithTasks({openTask("1004", "4", "写感受")});
    // The header page's detail button pushes an AnnounceMentDetailVC, making three controllers:
    // home, centre and detail. The detail carries the activity's subject as its title and its info
    // as it came.
    ASSERT_TRUE(driver.tap(screen->headerPages()[0]->toDetailBtn()));
    ASSERT_TRUE(driver.waitUntil([&] { return nav->viewControllers().size() == 3; }));
    auto detail = std::dynamic_pointer_cast<AnnounceMentDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), QStringLiteral("手环试用"));
    EXPECT_EQ(detail->info(), QStringLiteral("<p>说明101</p>"));
    nav->popViewControllerAnimated(false);
    driver.settle();

    scriptJson(
        QStringLiteral("myHistoryActivitys"),
        reply(1, QJsonArray{QJsonObject{{"subject", "耳机"}, {"status", "3"}, {"awarded", "1"}},
                            QJsonObject{{"subject", "牙膏"}, {"status", "3"}, {"awarded", "0"}},
                            QJsonObject{{"subject", "炸锅"}, {"status", "2"}, {"awarded", "1"}}}));
    // "历史记录" opens the history, which asks for 10 rows and shows the award and outcome text of
    // each item's awarded and status values.
    ASSERT_TRUE(driver.tapText(QStringLiteral("历史记录")));
    std::shared_ptr<HistoryActivityVC> history;
    ASSERT_TRUE(driver.waitUntil([&] {
        history = std::dynamic_pointer_cast<HistoryActivityVC>(nav->topViewController());
        return history && history->tableView()->numberOfRowsInSection(0) == 3;
    }));
    const auto sent = waitForRequest(QStringLiteral("myHistoryActivitys"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("rows"), QStringLiteral("10"));
    driver.settle();
    for (const char* text : {"奖励已发", "奖励未发", "奖励无", "成功", "失败"})
        EXPECT_TRUE(driver.hasText(QString::fromUtf8(text))) << text;
    EXPECT_DOUBLE_EQ(history->tableView()->rowHeight(), 120);
}

// With six items, the history's last row can be scrolled into full view.
TEST_F(ActivityCentre, TheHistorysLastRowCanBeSeenWhole) {
    QJsonArray items;
    for (int i = 1; i <= 6; ++i)
        items.append(QJsonObject{
            {"subject", QStringLiteral("活动%1").arg(i)}, {"status", "3"}, {"awarded", "1"}});
    scriptJson(QStringLiteral("myHistoryActivitys"), reply(1, items));
    nav = driver.showInNavigation(std::make_shared<ui::ViewController>());
    auto history = std::make_shared<HistoryActivityVC>();
    nav->pushViewController(history, false);
    ui::TableView* table = history->tableView();
    ASSERT_TRUE(driver.waitUntil([&] { return table->numberOfRowsInSection(0) == 6; }));
    driver.settle();
    // The table ends with the view, below the opaque bar.
    EXPECT_DOUBLE_EQ(table->frame().maxY(), history->view()->bounds().height());
    // This offset is the largest one allowed: the content height less the table's own height.
    table->setContentOffset({0, table->contentSize().height - table->frame().height()}, false);
    for (const char* text : {"活动6", "奖励已发"}) {
        SCOPED_TRACE(text);
        // The last row's: the lowest on the screen.
        ui::View* last = nullptr;
        // Both texts also appear in earlier rows, so the view lowest on the screen is taken as the
        // last row's.
        for (ui::View* v : driver.findAllText(QString::fromUtf8(text)))
            if (!last || v->convertRectToView(v->bounds(), nullptr).y() >
                             last->convertRectToView(last->bounds(), nullptr).y())
                last = v;
        ASSERT_TRUE(last);
        EXPECT_TRUE(support::showsWhole(driver, last));
    }
}

// An empty history (reply 2) hides the table and shows a 100 by 100 picture with the label
// "没有历史活动".
TEST_F(ActivityCentre, EmptyHistoryShowsItsPicture) {
    scriptJson(QStringLiteral("myHistoryActivitys"), reply(2));
    nav = driver.showInNavigation(std::make_shared<ui::ViewController>());
    auto history = std::make_shared<HistoryActivityVC>();
    nav->pushViewController(history, false);

    ASSERT_TRUE(driver.waitUntil([&] { return history->nothingToShowLabel() != nullptr; }));
    EXPECT_EQ(history->nothingToShowLabel()->text(), QStringLiteral("没有历史活动"));
    EXPECT_TRUE(history->tableView()->isHidden());
    EXPECT_EQ(history->nothingToShow()->frame(), (ui::Rect{110, 100, 100, 100}));
}

} // namespace

namespace {

TEST_F(ActivityCentre, ScreenshotsOfTheCentreThePanelTheEmptyViewAndTheHistory) {
    // Each picture is kept with the test's files (and in POLLMINT_SCREENS_DIR for readers).
    const auto save = [&](const char* name) {
        EXPECT_FALSE(support::keepScreenshot(driver, QString::fromLatin1(name)).isNull()) << name;
    };
    QJsonObject rejected = openTask("1003", "3", "拍一段开箱视频", "1");
    // The "audit" field of a task appears on its panel as "驳回原因：" followed by the text.
    rejected.insert("audit", "视频太暗，看不清包装");
    setTasks(QStringLiteral("101"), {openTask("1001", "1", "拍一张手环佩戴照"),
                                     openTask("1002", "2", "扫描包装盒上的二维码"), rejected,
                                     openTask("1004", "4", "写下一周的使用感受", "2"),
                                     openTask("1005", "4", "填写收货信息", "4")});
    open({activity("101", "智能手环新品试用"), activity("102", "洗发水体验官")});
    ASSERT_TRUE(waitForRows(5));
    driver.settle();
    const QImage centre = driver.grab();
    // The pixel at the first task's status must be the red given here.
    EXPECT_EQ(QColor(centre.pixel(316, 64 + 124 + 15 + 55)), QColor(243, 74, 81))
        << "the first task's red status";
    save("activity-centre.png");

    ASSERT_TRUE(tapRow(2));
    driver.settle();
    const QImage panelShot = driver.grab();
    // The panel dims the screen, so the top-left pixel differs from the same pixel on the centre's
    // screenshot.
    EXPECT_NE(QColor(panelShot.pixel(5, 5)), QColor(centre.pixel(5, 5))) << "the screen is dimmed";
    EXPECT_TRUE(driver.hasText(QStringLiteral("驳回原因：视频太暗，看不清包装")));
    save("activity-task-panel.png");
    ASSERT_TRUE(driver.tap(panel()->cancleBtn()));

    scriptJson(QStringLiteral("myHistoryActivitys"),
               reply(1, QJsonArray{QJsonObject{{"subject", "蓝牙耳机体验"},
                                               {"status", "3"},
                                               {"awarded", "1"},
                                               {"start_date", "2026-08-01"},
                                               {"end_date", "2026-08-31"}},
                                   QJsonObject{{"subject", "儿童牙膏试用"},
                                               {"status", "3"},
                                               {"awarded", "0"},
                                               {"start_date", "2026-09-01"},
                                               {"end_date", "2026-09-20"}},
                                   QJsonObject{{"subject", "空气炸锅招募"},
                                               {"status", "2"},
                                               {"awarded", "0"},
                                               {"start_date", "2026-10-01"},
                                               {"end_date", "2026-10-15"}}}));
    ASSERT_TRUE(driver.tapText(QStringLiteral("历史记录")));
    ASSERT_TRUE(driver.waitUntil([&] {
        auto history = std::dynamic_pointer_cast<HistoryActivityVC>(nav->topViewController());
        return history && history->tableView()->numberOfRowsInSection(0) == 3 &&
               HUDView::currentOverlay() == nullptr;
    }));
    driver.settle();
    save("activity-history.png");

    scriptJson(kActivities, reply(2));
    auto empty = std::make_shared<ActivityViewController>();
    empty->setTitle(QStringLiteral("活动中心"));
    // Popping to the root and pushing a new centre, whose activities are now answered with
    // reply(2), gives the empty view for the last picture.
    nav->popToRootViewControllerAnimated(false);
    nav->pushViewController(empty, false);
    ASSERT_TRUE(driver.waitUntil([&] {
        return empty->noActivityView() && !empty->noActivityView()->circle(4)->isHidden();
    }));
    driver.settle();
    save("activity-empty.png");
}

} // namespace

namespace {

TEST_F(ActivityCentre, KeyboardLiftsTheCardAndTheTextAreaAndLowersThemAgain) {
    openWithTasks({openTask("1004", "4", "写感受")});
    ASSERT_TRUE(tapRow(0));

    // With a 216-point keyboard, the text area's bottom sits at 568 - 216 = 352 and the card's
    // bottom at the text area's top.
    kit::Keyboard::show(216);
    driver.settle();

    const ui::Rect text = panel()->middleViewForText()->frame();
    const ui::Rect card = panel()->topView()->frame();
    EXPECT_DOUBLE_EQ(text.maxY(), 568 - 216) << "the text area sits on the keyboard";
    EXPECT_DOUBLE_EQ(card.maxY(), text.y()) << "the card sits on the text area";

    kit::Keyboard::hide();
    driver.settle();

    // After the keyboard hides, both views are back 216 points lower.
    EXPECT_DOUBLE_EQ(panel()->middleViewForText()->frame().y(), text.y() + 216);
    EXPECT_DOUBLE_EQ(panel()->topView()->frame().y(), card.y() + 216);
}

} // namespace

// Every "doTask" that no tap sends directly, read from the callers of postdoTaskWithTaskId: the
// scanned code (scanerDidfinishGetCode) and the photo and video whose upload has finished
// (uploadPicked's submission, photo and video alike). Each arrives while the text task's "doTask"
// is under way: each reaches the sandbox once and its outcome shows, and the upload notice goes.
TEST_F(ActivityCentre, ASubmissionTheProgramMakesIsSentWhileTheTextTaskIsSending) {
    // A one-second clip, a photo and the shared camera are set up once and used by the cases
    // below.
    const QString clip = support::testFolder() + QStringLiteral("/short.mov");
    ASSERT_TRUE(support::makeVideo(clip, 1));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::magenta);
    auto& camera = static_cast<svc::ScriptedCamera&>(svc::Camera::shared());
    struct Case {
        const char* what;
        QJsonObject task;
        int textReplyMs; // how long the text task's reply waits, nominal
        std::function<bool()> submit;
    };
    const Case cases[] = {
        {"a scanned code", openTask("1002", "2", "扫描包装盒上的二维码"), 500,
         [&] {
             if (!driver.tap(panel()->scanBtn()) || !driver.waitUntil([&] {
                     return std::dynamic_pointer_cast<QRCodeScanVC>(nav->topViewController()) !=
                            nullptr;
                 }))
                 return false;
             const QImage code = support::qrCodeImage(QStringLiteral("BOX-42-7731"));
             camera.deliver(support::cameraFrame(
                 {320, 568}, code, {160 - code.width() / 2, 284 - code.height() / 2}));
             return true;
         }},
        {"a finished photo upload", openTask("1001", "1", "拍一张佩戴照"), 1500,
         [&] {
             picker->answerWithImage(ui::Image(photo));
             return driver.tap(panel()->takePictureFromAlumBtn());
         }},
        {"a finished video upload", openTask("1003", "3", "拍一段开箱视频"), 3000,
         [&] {
             picker->answerWithMovie(QUrl::fromLocalFile(clip));
             return driver.tap(panel()->takeVedioFromAlumBtn());
         }},
    };
    const QString text = QStringLiteral("很好");
    // When each "doTask" reached the sandbox, on one clock.
    QElapsedTimer clock;
    clock.start();
    // Times on the shared clock, shared between the test and the sandbox handler; they start at -1
    // until a request is recorded.
    std::atomic<qint64> textAt{-1}, programAt{-1};
    std::atomic<int> textReplyMs{0};
    sandbox().clearScripts();
    // The request carrying the text is answered late with code 0. Any other "doTask" is answered
    // with success at once.
    sandbox().handle(kDoTask, [&](const sandbox::RecordedRequest& r) {
        if (r.parameter("data") == text) {
            textAt = clock.elapsed();
            sandbox::Reply late = sandbox::Reply::json({{"code", 0}, {"txt", "文字任务已关闭"}});
            late.delayMs = textReplyMs;
            return late;
        }
        programAt = clock.elapsed();
        return sandbox::Reply::json(reply(1));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's nominal reply time is passed through support::scaledMs before the handler
        // uses it.
        textReplyMs = support::scaledMs(c.textReplyMs);
        sandbox().clearRequests();
        openWithTasks({openTask("1004", "4", "写感受"), c.task});
        ASSERT_TRUE(tapRow(0));
        ASSERT_TRUE(driver.type(panel()->textView(), text));
        ASSERT_TRUE(driver.tap(panel()->submitBtn()));
        ASSERT_TRUE(waitForRequest(kDoTask));
        // While the text task's request is pending, downViewDownDown is called and row 1 is
        // tapped, so the second task's panel opens.
        screen->downViewDownDown();
        ASSERT_TRUE(tapRow(1));

        ASSERT_TRUE(c.submit());

        ASSERT_TRUE(waitForCount(kDoTask, 2, 60000)) << "the program's submission is sent";
        // The program's request must reach the sandbox before the text request's reply time has
        // passed, that is while the text request is still pending.
        ASSERT_LT(programAt.load(), textAt.load() + textReplyMs)
            << "sent while the text task's request was under way";
        ASSERT_TRUE(driver.waitUntil([&] {
            return driver.topAlert() &&
                   driver.topAlert()->message == QStringLiteral("任务提交成功");
        }));
        // The upload notice is gone once the success alert shows.
        EXPECT_EQ(screen->view()->viewWithTag(ActivityViewController::UploadNoticeTag), nullptr);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // The text task's own outcome follows.
        ASSERT_TRUE(driver.waitUntil(
            [&] {
                return driver.topAlert() &&
                       driver.topAlert()->message == QStringLiteral("文字任务已关闭");
            },
            textReplyMs + 5000));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // Exactly two "doTask" requests: each submission reached the sandbox once.
        EXPECT_EQ(sandbox().requestCount(kDoTask), 2);

        std::weak_ptr<ActivityViewController> gone = screen;
        // The screen is dropped at the end of each case and must be released before the next case
        // opens a new one.
        driver.setRoot(nullptr);
        screen.reset();
        nav.reset();
        EXPECT_TRUE(driver.waitUntil([&] { return gone.expired(); }));
    }
}
