// Every view that comes over the screen and takes its own taps is a ui::Overlay, and every
// overlay kind of the program is a row here, found in the sources: each way it closes, tapped
// twice at once, closes it and nothing underneath takes the second tap; a tap as one comes up
// answers nothing; and while one is up the keys typed reach no text field under it.
#include "common/widgets/IWPopMenu.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "home/PMActivityTask.h"
#include "home/ToTaskViewFrame.h"
#include "home/TodoTaskView.h"
#include "personal/JSCityPickerView.h"
#include "personal/WheelChoiceSheet.h"
#include "platform/kit/AlbumPickerView.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/services/PlatformLoginSheet.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TransitionHold.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The animations' scale while an overlay's hold is tested: its hold is 0.7 s, which taps made
// one right after the other always land within.
constexpr double kSlowScale = 2;

// The screen under the overlays: a text field along its top, which takes the keyboard from code,
// and over the whole screen one button that counts the taps reaching it.
class Underneath : public ui::ViewController {
public:
    int taps = 0;
    QPointer<ui::TextField> field;

protected:
    void viewDidLoad() override {
        const ui::Rect b = view()->bounds();
        field = new ui::TextField({10, 10, b.width() - 20, 30});
        view()->addSubview(field);
        auto* button = new ui::Button(b);
        button->setTitle(QStringLiteral("underneath"));
        button->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                    ui::AutoresizingMask::FlexibleHeight);
        button->addTarget([this] { ++taps; }, ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
};

// Where a closing tap lands, found once the overlay is up.
using Spot = std::function<ui::Point(const support::ScreenDriver&)>;

ui::Point centreOf(const ui::View* view) {
    return view->convertRectToView(view->bounds(), nullptr).center();
}
Spot button(const char* title) {
    return [title = QString::fromUtf8(title)](const support::ScreenDriver& driver) {
        ui::Button* found = driver.findButton(title);
        return found ? centreOf(found) : ui::Point{-1, -1};
    };
}
Spot named(const char* name) {
    return [name = QString::fromLatin1(name)](const support::ScreenDriver& driver) {
        ui::View* found = driver.findByObjectName(name);
        return found ? centreOf(found) : ui::Point{-1, -1};
    };
}
// The dimmed part above what the overlay shows, over the button underneath.
const Spot dimmed = [](const support::ScreenDriver&) { return ui::Point{160, 100}; };

struct Closing {
    const char* how;
    Spot spot;
};

struct Kind {
    const char* className;
    const char* what;
    // Shows the overlay over the screen and answers it.
    std::function<ui::View*(support::ScreenDriver&, Underneath&)> show;
    std::vector<Closing> closings;
};

std::vector<Kind> kinds() {
    return {
        {"AlertView",
         "an alert of one button",
         [](support::ScreenDriver&, Underneath&) {
             auto* alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("验证码已发送"),
                                             nullptr, QStringLiteral("确认"));
             alert->show();
             return alert;
         },
         {{"确认", button("确认")}}},
        {"AlertView",
         "an alert of two buttons",
         [](support::ScreenDriver&, Underneath&) {
             auto* alert = new ui::AlertView(QStringLiteral("确定退出登录？"), {}, nullptr,
                                             QStringLiteral("再玩一会"), {QStringLiteral("退出")});
             alert->show();
             return alert;
         },
         {{"再玩一会", button("再玩一会")}, {"退出", button("退出")}}},
        {"ActionSheet",
         "an action sheet",
         [](support::ScreenDriver& driver, Underneath&) {
             auto* sheet = new ui::ActionSheet({}, nullptr, QStringLiteral("取消"), {},
                                               {QStringLiteral("图文回复")});
             sheet->showInView(driver.window());
             return sheet;
         },
         {{"图文回复", button("图文回复")}, {"取消", button("取消")}, {"the dimmed area", dimmed}}},
        {"PhotoSourceSelectView",
         "the photo-source sheet",
         [](support::ScreenDriver&, Underneath& screen) {
             auto* sheet = PhotoSourceSelectView::showClosableOnView(screen.view(), 0);
             sheet->cameraButton()->addTarget(sheet->closer(), ui::ControlEvent::TouchUpInside);
             return sheet;
         },
         {{"拍照",
           [](const support::ScreenDriver& driver) {
               return centreOf(driver.findAll<PhotoSourceSelectView>().front()->cameraButton());
           }},
          {"取消", button("取消")},
          {"the dimmed area", dimmed}}},
        {"WheelChoiceSheet",
         "the wheel sheet",
         [](support::ScreenDriver&, Underneath&) {
             auto* sheet = new WheelChoiceSheet(std::nullopt, ui::DatePickerMode::Date, false);
             sheet->show();
             return sheet;
         },
         {{"取消", named("sheetCancelButton")}, {"确定", named("sheetDoneButton")}}},
        {"JSCityPickerView",
         "the city picker",
         [](support::ScreenDriver& driver, Underneath&) {
             auto* picker = new JSCityPickerView(driver.window()->bounds());
             driver.window()->addSubview(picker);
             return picker;
         },
         {{"取消", named("sheetCancelButton")}, {"确定", named("sheetDoneButton")}}},
        {"IWPopMenu",
         "a pop-up menu",
         [](support::ScreenDriver&, Underneath&) {
             auto* item = new ui::Button({0, 0, 120, 44});
             item->setTitle(QStringLiteral("邀请好友"));
             auto* menu = new IWPopMenu(item);
             item->addTarget([menu = QPointer<IWPopMenu>(menu)] { menu->dismiss(); },
                             ui::ControlEvent::TouchUpInside);
             menu->showRect({180, 200, 120, 44});
             return menu;
         },
         {{"an item", button("邀请好友")}, {"the area around it", dimmed}}},
        {"TodoTaskView",
         "the task panel",
         [](support::ScreenDriver&, Underneath& screen) {
             const ui::Rect b = screen.view()->bounds();
             auto* panel = new TodoTaskView({0, b.height(), b.width(), b.height()});
             screen.view()->addSubview(panel);
             PMActivityTask task;
             task.subject = QStringLiteral("拍一张门店照片");
             task.type = QStringLiteral("1");
             ToTaskViewFrame frame;
             frame.setTask(task);
             panel->setTodoTaskViewFrame(frame);
             panel->showPanel();
             return panel;
         },
         {{"取消", button("取消")}, {"the dimmed area", dimmed}}},
        {"PlatformLoginSheet",
         "the platform log-in sheet",
         [](support::ScreenDriver& driver, Underneath&) {
             auto* sheet = new svc::PlatformLoginSheet(QStringLiteral("qq"), [](bool) {});
             sheet->showInWindow(driver.window());
             return sheet;
         },
         {{"使用演示账号登录", button("使用演示账号登录")},
          {"取消", button("取消")},
          {"the dimmed area", dimmed}}},
        {"AlbumPickerView",
         "the album picker",
         [](support::ScreenDriver& driver, Underneath&) {
             kit::AlbumPickerView::presentForPhotos(3, [](std::vector<ui::Image>) {});
             return driver.findAll<kit::AlbumPickerView>().front();
         },
         {{"取消", named("albumCancel")}, {"完成", named("albumDone")}}},
        {"CameraCaptureView",
         "the camera",
         [](support::ScreenDriver& driver, Underneath&) {
             kit::MediaPickRequest request;
             request.sourceType = kit::MediaSourceType::Camera;
             kit::CameraCaptureView::present(request, [](std::optional<kit::PickedMedia>) {});
             return driver.findAll<kit::CameraCaptureView>().front();
         },
         {{"取消", button("取消")}}},
        {"PhotoBrowser",
         "the photo browser",
         [](support::ScreenDriver&, Underneath&) {
             return kit::PhotoBrowser::show({QUrl::fromLocalFile(QStringLiteral("/nowhere.jpg"))},
                                            0, {});
         },
         {{"a tap on the picture", dimmed}}},
    };
}

// The classes of the program's sources that are overlays, by name.
QSet<QString> overlayClassesInSources() {
    QSet<QString> found;
    static const QRegularExpression declared(
        QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:ui::)?Overlay\b)"));
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    QDirIterator files(src.path(), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = declared.globalMatch(text); match.hasNext();)
            found.insert(match.next().captured(1));
    }
    return found;
}

// A tap through the window as the window system delivers it.
void tapAt(const support::ScreenDriver& driver, ui::Point at) {
    driver.drag(at, at, 1);
}

bool shieldUp(const support::ScreenDriver& driver) {
    return driver.findByObjectName(QStringLiteral("transitionHold")) != nullptr;
}

// A key pressed on the keyboard, through the window as the window system delivers it.
void pressKey(const support::ScreenDriver& driver, char letter) {
    QWindow* handle = driver.window()->window()->windowHandle();
    const QString text(QChar::fromLatin1(letter));
    const int key = Qt::Key_A + (letter - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(handle, &release);
    driver.settle();
}

bool shown(const QPointer<ui::View>& overlay) {
    return overlay && overlay->isVisibleInWindow();
}

// Shows the kind's overlay over a fresh screen, the animations slow enough that every tap below
// lands within the hold, and waits until the overlay takes taps.
struct Stage {
    support::ScreenDriver driver;
    std::shared_ptr<Underneath> screen = driver.show(std::make_shared<Underneath>());
    QPointer<ui::View> overlay;

    explicit Stage(const Kind& kind) {
        ui::Animation::setDurationScale(kSlowScale);
        overlay = kind.show(driver, *screen);
        driver.settle();
        EXPECT_TRUE(driver.waitUntil([&] { return !shieldUp(driver); }));
    }
    ~Stage() { ui::Animation::setDurationScale(0); }
};

} // namespace

TEST(Overlays, EveryOverlayKindOfTheSourcesHasARow) {
    QSet<QString> rows;
    for (const Kind& kind : kinds())
        rows.insert(QString::fromLatin1(kind.className));
    const QSet<QString> inSources = overlayClassesInSources();
    EXPECT_FALSE(inSources.isEmpty());
    EXPECT_EQ(inSources - rows, QSet<QString>{}) << "overlay kinds without a row";
    EXPECT_EQ(rows - inSources, QSet<QString>{}) << "rows of no overlay kind";
}

TEST(Overlays, EveryViewPutOverAWindowIsAnOverlay) {
    // Besides the overlays, only the shield of a change of screens and the loading overlay
    // (which takes no taps of its own and goes with its request's reply) stand over a window.
    const QSet<QString> notOverlays = {QStringLiteral("platform/ui/TransitionHold.cpp"),
                                       QStringLiteral("common/widgets/HUDView.cpp")};
    const QSet<QString> overlays = overlayClassesInSources();
    static const QRegularExpression overWindow(
        QStringLiteral(R"((?:window|Window\(\))->addSubview\()"));
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    QDirIterator files(src.path(), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString name = src.relativeFilePath(path);
        if (!text.contains(overWindow) || notOverlays.contains(name))
            continue;
        const bool namesAnOverlay =
            std::any_of(overlays.begin(), overlays.end(), [&](const auto& c) {
                return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c)));
            });
        EXPECT_TRUE(namesAnOverlay) << name.toStdString() << " puts a view over a window";
    }
}

TEST(Overlays, TheSecondTapOfADoubleTapOnWhatClosesAnOverlayReachesNothing) {
    for (const Kind& kind : kinds()) {
        for (const Closing& closing : kind.closings) {
            SCOPED_TRACE(std::string(kind.what) + ", " + closing.how);
            Stage stage(kind);
            const support::ScreenDriver& driver = stage.driver;
            ASSERT_TRUE(shown(stage.overlay));
            const ui::Point at = closing.spot(driver);
            ASSERT_TRUE(driver.window()->rect().contains(QPoint(int(at.x), int(at.y))));

            tapAt(driver, at);
            EXPECT_FALSE(shown(stage.overlay)) << "the first tap did not close it";
            tapAt(driver, at);
            EXPECT_EQ(stage.screen->taps, 0) << "the second tap reached the screen underneath";

            // Once the hold is over a tap there reaches the screen.
            EXPECT_TRUE(driver.waitUntil([&] { return !shieldUp(driver); }));
            tapAt(driver, at);
            EXPECT_EQ(stage.screen->taps, 1);
        }
    }
}

TEST(Overlays, ATapAsAnAlertComesUpDoesNotAnswerIt) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<Underneath>());
    ui::Animation::setDurationScale(kSlowScale);
    int answers = 0;
    auto* alert = new ui::AlertView(QStringLiteral("兑换成功，请等待审核"), {}, nullptr,
                                    QStringLiteral("确定"));
    alert->setClickedHandler([&](int) { ++answers; });

    // A finger put down before the alert came up and lifted over it.
    ASSERT_TRUE(driver.putFingerOn(driver.findButton(QStringLiteral("underneath"))));
    alert->show();
    driver.liftFinger();
    EXPECT_EQ(screen->taps, 0);
    // A tap on its button at once: the alert has not been shown for the hold's time yet.
    const ui::Point ok = centreOf(driver.findButton(QStringLiteral("确定")));
    tapAt(driver, ok);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(alert->isShowing());

    EXPECT_TRUE(driver.waitUntil([&] { return !shieldUp(driver); }));
    tapAt(driver, ok);
    EXPECT_EQ(answers, 1);
    ui::Animation::setDurationScale(0);
}

TEST(Overlays, KeysTypedWhileAnOverlayIsUpReachNoFieldUnderIt) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        support::ScreenDriver driver;
        auto screen = driver.show(std::make_shared<Underneath>());
        ui::TextField* field = screen->field;
        ASSERT_TRUE(field->becomeFirstResponder());
        pressKey(driver, 'a');
        ASSERT_EQ(field->text(), QStringLiteral("a"));

        QPointer<ui::View> overlay = kind.show(driver, *screen);
        driver.settle();
        EXPECT_FALSE(field->isFirstResponder());
        pressKey(driver, 'b');
        EXPECT_FALSE(driver.type(field, QStringLiteral("c")));
        EXPECT_EQ(field->text(), QStringLiteral("a"));

        // Closed, the field that had the keyboard has it back.
        tapAt(driver, kind.closings.front().spot(driver));
        ASSERT_FALSE(shown(overlay));
        driver.settle();
        EXPECT_TRUE(field->isFirstResponder());
        pressKey(driver, 'd');
        EXPECT_EQ(field->text(), QStringLiteral("ad"));
    }
}
