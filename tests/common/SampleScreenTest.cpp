// A small screen made only of the screen layer and the shared widgets, driven as a member
// would: a form in a navigation stack, a notice, the loading overlay, an alert, a list with
// pull-to-refresh, and a screenshot.
#include "common/records/NSStringPredicate.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/YXControl.h"
#include "net/LoadingOverlay.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A login form and a list on one screen. The screen is the table's data source and delegate and
// the alert's delegate. It keeps its text fields and table public so tests can reach them
// directly.
class SampleFormScreen : public ui::ViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::AlertViewDelegate {
public:
    ui::TextField* phone = nullptr;
    ui::TextField* password = nullptr;
    ui::TableView* table = nullptr;
    QStringList rows;
    // Counts header pulls. answeredIndex stays -1 until an alert button is chosen.
    int refreshes = 0;
    int answeredIndex = -1;

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(AppColors::band);
        // Rows stack down the 320-point width: phone at 74 to 118, password at 118 to 162, the
        // button at 177 to 217, and the table at 232 to 568. That bottom edge of 568 is the screen
        // height the screenshot test expects.
        auto* phoneRow = new CommenInputView({0, 74, 320, 44});
        phoneRow->setPlaceHolder(QStringLiteral("请输入手机号"));
        phoneRow->setLeftTitle(QStringLiteral("手机号"));
        view()->addSubview(phoneRow);
        phone = phoneRow->textField();
        auto* passwordRow = new CommenInputView({0, 118, 320, 44});
        passwordRow->setPlaceHolder(QStringLiteral("请输入密码"));
        passwordRow->setLeftTitle(QStringLiteral("密码"));
        passwordRow->textField()->setSecureTextEntry(true);
        view()->addSubview(passwordRow);
        password = passwordRow->textField();

        // A tap on the button runs loginClick through this closure.
        ui::Button* login = YXControl::createButtonWithFrame(
            {15, 177, 290, 40}, QStringLiteral("登录"), {}, {}, [this] { loginClick(); });
        login->setBackgroundColor(AppColors::red);
        login->setTitleColor(ui::Color::whiteColor());
        login->setCornerRadius(4);
        view()->addSubview(login);

        table = new ui::TableView({0, 232, 320, 336});
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
        // The header's refresh block calls headerRefresh, which the pull test counts.
        kit::RefreshHeader::addToScrollView(table, [this] { headerRefresh(); });
    }

    int tableViewNumberOfRowsInSection(ui::TableView*, int) override { return int(rows.size()); }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override {
        auto* cell = new ui::TableViewCell;
        cell->textLabel()->setText(rows.at(path.row));
        return cell;
    }

    // With "取消" as the cancel button and one other, choosing "确认" arrives as index 1.
    void alertViewClickedButtonAtIndex(ui::AlertView*, int index) override {
        answeredIndex = index;
    }

private:
    void loginClick() {
        view()->endEditing(true);
        // An invalid number only shows a notice and returns, so no overlay or alert appears.
        if (!NSStringPredicate::isValidateMobile(phone->text())) {
            HUDNotice::showError(QStringLiteral("请输入正确的手机号码"), view());
            return;
        }
        // The overlay is shown now and hidden only in the deferred block, so a test sees it as
        // soon as the tap returns.
        LoadingOverlay::show(QStringLiteral("登录中"));
        // The answer arrives later, as a reply would.
        ns::Dispatch::main(this, [this] {
            LoadingOverlay::hide();
            auto* alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("登录成功"),
                                            this, QStringLiteral("取消"), {QStringLiteral("确认")});
            // Tagged 1000; the login test checks this tag on the alert.
            alert->setTag(1000);
            alert->show();
        });
    }

    // Fills three rows, reloads the table and ends the header, all in one go. The header is
    // therefore no longer refreshing once refreshes reaches 1.
    void headerRefresh() {
        ++refreshes;
        rows = {QStringLiteral("第一条问卷"), QStringLiteral("第二条问卷"),
                QStringLiteral("第三条问卷")};
        table->reloadData();
        kit::RefreshHeader::headerOf(table)->endRefreshing();
    }
};

struct SampleScreen : ::testing::Test {
    void SetUp() override {
        // Installed before the screen is shown, so LoadingOverlay::show puts a HUDView on the
        // window.
        HUDView::installAsLoadingOverlay();
        screen = std::make_shared<SampleFormScreen>();
        screen->setTitle(QStringLiteral("登录"));
        driver.showInNavigation(screen);
    }

    support::ScreenDriver driver;
    std::shared_ptr<SampleFormScreen> screen;
};

} // namespace

// A seven-digit number fails the mobile check. A notice appears on the screen's view with no
// overlay and no alert, and the notice goes away by itself.
TEST_F(SampleScreen, WrongPhoneShowsANoticeThatGoesAfterItsDelay) {
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("登录")});
    ASSERT_TRUE(driver.type(driver.findTextField(QStringLiteral("请输入手机号")),
                            QStringLiteral("1391234")));

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));

    // The QPointer becomes null when the HUD is deleted, which is how the wait below sees the
    // notice go.
    QPointer<kit::ProgressHUD> notice = kit::ProgressHUD::HUDForView(screen->view());
    ASSERT_FALSE(notice.isNull());
    EXPECT_EQ(notice->labelText(), QStringLiteral("请输入正确的手机号码"));
    EXPECT_EQ(HUDView::currentOverlay(), nullptr);
    EXPECT_TRUE(driver.waitUntil([&] { return notice.isNull(); }));
    EXPECT_FALSE(driver.topAlert());
}

// A valid number shows the "登录中" overlay on the window. The deferred answer then hides it and
// shows the tagged alert. Answering "确认" gives index 1 to the screen and closes the alert.
TEST_F(SampleScreen, LoginShowsTheOverlayThenTheAlertAndTheAnswerReachesTheScreen) {
    ASSERT_TRUE(driver.type(screen->phone, QStringLiteral("13912345678")));
    ASSERT_TRUE(driver.type(screen->password, QStringLiteral("secret")));

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));

    HUDView* overlay = HUDView::currentOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->superview(), driver.window());
    EXPECT_EQ(overlay->statusArryM().first(), QStringLiteral("登录中"));

    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(HUDView::currentOverlay(), nullptr);
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, QStringLiteral("提示"));
    EXPECT_EQ(alert->message, QStringLiteral("登录成功"));
    EXPECT_EQ(alert->buttons, QStringList({QStringLiteral("取消"), QStringLiteral("确认")}));
    EXPECT_EQ(alert->tag, 1000);

    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_EQ(screen->answeredIndex, 1);
    EXPECT_FALSE(driver.topAlert());
}

// A 160-point drag down starts one refresh, which fills three rows and ends the header.
TEST_F(SampleScreen, PullingTheListDownRefreshesItOnce) {
    ui::TableView* table = screen->table;
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);

    table->beginDragging();
    table->dragBy(0, 160);
    table->endDragging();

    ASSERT_TRUE(driver.waitUntil([&] { return screen->refreshes == 1; }));
    EXPECT_FALSE(kit::RefreshHeader::headerOf(table)->isRefreshing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(driver.hasText(QStringLiteral("第一条问卷")));
}

// Refreshes the list and types a number, then saves a screenshot. It checks the picture's 320:568
// shape, some ink in the title area of the bar, and that the system font has every Chinese glyph
// the screen draws.
TEST_F(SampleScreen, ScreenshotShowsTheChineseTexts) {
    screen->table->beginDragging();
    screen->table->dragBy(0, 160);
    screen->table->endDragging();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->refreshes == 1; }));
    driver.type(screen->phone, QStringLiteral("13912345678"));
    const QString path = support::testFolder() + QStringLiteral("/sample-screen.png");

    ASSERT_TRUE(driver.saveScreenshot(path));

    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    // Cross-multiplying checks the 320:568 shape without integer division.
    EXPECT_EQ(shot.width() * 568, shot.height() * 320);
    // Ink where the title "登录" stands in the bar, and more than one colour overall.
    const QRect title(shot.width() * 120 / 320, shot.height() * 24 / 568, shot.width() * 80 / 320,
                      shot.height() * 36 / 568);
    // The box's top-left pixel is taken as the background. Any pixel that differs counts as ink,
    // and both loops stop at the first one.
    const QColor background = shot.pixelColor(title.topLeft());
    bool ink = false;
    for (int y = title.top(); y <= title.bottom() && !ink; ++y)
        for (int x = title.left(); x <= title.right() && !ink; ++x)
            ink = shot.pixelColor(x, y) != background;
    EXPECT_TRUE(ink);
    // The font the labels draw with has the Chinese glyphs (no empty boxes).
    const QFontMetricsF metrics(ui::Font::systemFontOfSize(17).toQFont());
    for (const QChar c : QStringLiteral("登录手机号密码第一条问卷"))
        EXPECT_TRUE(metrics.inFont(c)) << QString(c).toStdString();
    // When POLLMINT_SCREENSHOT_DIR is set, a copy of the shot is also saved there.
    if (const QByteArray keep = qgetenv("POLLMINT_SCREENSHOT_DIR"); !keep.isEmpty())
        shot.save(QString::fromLocal8Bit(keep) + QStringLiteral("/sample-screen.png"));
}
