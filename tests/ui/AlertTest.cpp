/*
 * Tests for AlertView and ActionSheet, driven through support::ScreenDriver. The driver shows a
 * screen and reads the topmost alert or sheet. It answers them by button title, taps views or
 * text, and saves screenshots. AnsweringScreen is a screen that is also an alert delegate: it
 * records each answer with the alert's tag, and whether the alert was still showing when its
 * delegate heard. Together the tests show that show() returns at once, that an answer removes the
 * alert from the window before the delegate is called, and how button indexes are numbered. The
 * last test checks that a headless screenshot really draws Chinese text.
 */
#include "support/Printing.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Serves as both the shown screen and the delegate, so one object sees which alert was answered
// and in what state.
class AnsweringScreen : public ViewController, public AlertViewDelegate {
public:
    std::vector<std::pair<int, int>> answers; // tag, button index
    // Starts true so that a delegate that is never called fails the later EXPECT_FALSE instead of
    // passing by default.
    bool stillShownWhenAnswered = true;

    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override {
        answers.emplace_back(alert->tag(), index);
        // Read inside the callback, so it records whether the alert was already hidden at the
        // moment its delegate is told.
        stillShownWhenAnswered = alert->isShowing();
    }
};

} // namespace

TEST(AlertView, ShowReturnsAtOnceAndTheDriverAnswersIt) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<AnsweringScreen>());
    auto* alert = new AlertView(QStringLiteral("警告"), QStringLiteral("登录已失效"), screen.get(),
                                QStringLiteral("确认"));
    alert->setTag(99);

    // Nothing here waits for the answer: the driver inspects and answers the alert on the
    // following lines while it is still up.
    alert->show();

    const auto top = driver.topAlert();
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->title, QStringLiteral("警告"));
    EXPECT_EQ(top->message, QStringLiteral("登录已失效"));
    EXPECT_EQ(top->buttons, QStringList{QStringLiteral("确认")});
    EXPECT_EQ(top->tag, 99);
    EXPECT_TRUE(driver.hasText(QStringLiteral("登录已失效")));
    // The alert is added to the driver's window, not to the view of the screen that is its
    // delegate.
    EXPECT_EQ(alert->superview(), driver.window());

    EXPECT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    // The only button is the one passed as the cancel title, so its index is 0, and the tag set
    // above comes back with it.
    EXPECT_EQ(screen->answers, (std::vector<std::pair<int, int>>{{99, 0}}));
    EXPECT_FALSE(screen->stillShownWhenAnswered);
    EXPECT_FALSE(driver.topAlert().has_value());
    EXPECT_FALSE(driver.hasText(QStringLiteral("登录已失效")));
}

TEST(AlertView, ButtonIndexesStartWithCancelAndLaterAlertsStandOnTop) {
    support::ScreenDriver driver;
    driver.show(std::make_shared<ViewController>());
    // Cancel "取消" takes index 0 here, so the one other button "确认" is index 1. The second alert
    // passes an empty cancel title, so it has no cancel button (-1) and its others start at 0.
    auto* first =
        new AlertView(QStringLiteral("提示"), QStringLiteral("请完善资料获取更多赚钱机会"), nullptr,
                      QStringLiteral("取消"), {QStringLiteral("确认")});
    std::vector<int> clicked;
    first->setClickedHandler([&](int index) { clicked.push_back(index); });
    first->show();
    auto* second =
        new AlertView(QString(), QStringLiteral("第二个"), nullptr, QString(),
                      {QStringLiteral("好"), QStringLiteral("再看看"), QStringLiteral("不要")});
    second->show();

    EXPECT_EQ(second->cancelButtonIndex(), -1);
    EXPECT_EQ(second->firstOtherButtonIndex(), 0);
    EXPECT_EQ(first->firstOtherButtonIndex(), 1);
    // The alert shown later is the one on top.
    EXPECT_EQ(driver.topAlertView(), second);
    EXPECT_TRUE(driver.answerAlert(QStringLiteral("再看看")));
    EXPECT_EQ(driver.topAlertView(), first);
    // tapText hits the button view itself rather than the driver's answer path, and the handler
    // receives index 1.
    EXPECT_TRUE(
        driver.tapText(QStringLiteral("确认"))); // the alert's own button, as a finger taps it
    // Only one entry: the second alert has no handler, so answering its index 1 reaches nothing
    // here.
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// The test's shared_ptr is the screen's only owner here, so reset() destroys the delegate. The
// test checks only that answering still succeeds afterwards.
TEST(AlertView, AnswerAfterItsDelegateClosedReachesNobody) {
    support::ScreenDriver driver;
    driver.show(std::make_shared<ViewController>());
    auto screen = std::make_shared<AnsweringScreen>();
    auto* alert = new AlertView(QStringLiteral("警告"), QStringLiteral("网络错误"), screen.get(),
                                QStringLiteral("确认"));
    alert->show();
    screen.reset();

    EXPECT_TRUE(driver.answerAlert(QStringLiteral("确认")));
}

// Indexes run destructive, then others, then cancel: 删除 0, 拍照 1, 相册 2, 取消 3, so answering 相册
// records 2. The second sheet has only 拍照 0 and 取消 1. Tapping the sheet view itself, away from its
// buttons, answers with cancel, so clicked ends as {2, 1}.
TEST(ActionSheet, IndexesRunFromDestructiveToCancelAndTheDimAreaCancels) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ViewController>());
    std::vector<int> clicked;
    auto* sheet =
        new ActionSheet(QStringLiteral("选择"), nullptr, QStringLiteral("取消"),
                        QStringLiteral("删除"), {QStringLiteral("拍照"), QStringLiteral("相册")});
    sheet->setClickedHandler([&](int index) { clicked.push_back(index); });
    sheet->showInView(screen->view());

    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"删除", "拍照", "相册", "取消"}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_TRUE(driver.answerSheet(QStringLiteral("相册")));
    auto* again =
        new ActionSheet({}, nullptr, QStringLiteral("取消"), {}, {QStringLiteral("拍照")});
    again->setClickedHandler([&](int index) { clicked.push_back(index); });
    again->showInView(screen->view());
    EXPECT_TRUE(driver.tap(again));
    EXPECT_EQ(clicked, (std::vector<int>{2, 1}));
    // Both sheets are gone once answered.
    EXPECT_EQ(driver.topSheet(), nullptr);
}

TEST(Screenshot, ChineseTextIsDrawnHeadless) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ViewController>());
    screen->view()->setBackgroundColor(Color::whiteColor());
    auto* label = new Label({20, 200, 280, 40});
    label->setText(QStringLiteral("柯梵社会员账户可以直接登录"));
    label->setFont(Font::systemFontOfSize(17));
    screen->view()->addSubview(label);
    const QString path = QDir(support::testFolder()).filePath(QStringLiteral("screen.png"));

    ASSERT_TRUE(driver.saveScreenshot(path));

    const QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(320, 568));
    int ink = 0;
    // Counts dark pixels only inside the label's own frame (20, 200, 280 × 40) on the white
    // background.
    for (int y = 200; y < 240; ++y)
        for (int x = 20; x < 300; ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ++ink;
    EXPECT_GT(ink, 200); // a blank or boxed-out label leaves next to nothing dark
    EXPECT_GT(QFileInfo(path).size(), 0);
}
