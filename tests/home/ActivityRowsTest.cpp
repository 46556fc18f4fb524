// The activity records, their row frames and the rows, from records without a server: expiry
// from the dates, the task state table, the task row's and the panel's rectangles, the history
// row's states.
#include "home/HistoryActivityCell.h"
#include "home/NewActivityCell.h"
#include "home/NewActivityCellFrame.h"
#include "home/PMActivityHeaderM.h"
#include "home/PMActivityTask.h"
#include "home/TaskStatusButton.h"
#include "home/ToTaskViewFrame.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Expected colours for the status and history rows: red for tasks still to do or rejected, blue
// for awaiting review, grey for closed or unknown results, as the table in
// StatusFollowsTheTaskStateTable lays out.
const ui::Color kRed = ui::Color::rgb(243, 74, 81);
const ui::Color kBlue = ui::Color::rgb(79, 141, 255);
const ui::Color kGrey = ui::Color::rgb(146, 146, 146);

// Builds a task from a complete default reply. QJsonObject::insert replaces an existing key, so
// each field passed in overrides its default and a test names only what it varies; the defaults
// are result "0" and type "1".
PMActivityTask task(const QJsonObject& fields) {
    QJsonObject dic{{"tid", "7"},   {"subject", "拍一张照片"},    {"info", "说明"},
                    {"type", "1"},  {"start_date", "2026-01-01"}, {"end_date", "2026-12-31"},
                    {"result", "0"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        dic.insert(it.key(), it.value());
    return PMActivityTask::pmActivityTaskWithDic(dic);
}

// Each test starts with the clock fixed, so the date cases below give the same answer on every
// run.
class ActivityRows : public ::testing::Test {
protected:
    // Noon on 14 June 2026, local time.
    void SetUp() override { ns::Clock::setFixed(QDateTime(QDate(2026, 6, 14), QTime(12, 0))); }
};

// The cases sit around the fixed 14 June. A start after today is not begun and an end before today
// is ended. A start or end of today itself stays open, so both the first and last days count
// whole. An unparseable start with an empty end falls back to open.
TEST_F(ActivityRows, TaskIsOpenFromItsFirstDayToTheEndOfItsLast) {
    const struct {
        const char* start;
        const char* end;
        int expired;
        const char* text;
    } cases[] = {
        {"2026-06-15", "2026-07-01", PMActivityTask::NotBegun, "未开始"},
        {"2026-06-01", "2026-06-13", PMActivityTask::Ended, "过期"},
        {"2026-06-14", "2026-07-01", PMActivityTask::Open, "待做"},
        {"2026-06-01", "2026-06-14", PMActivityTask::Open, "待做"},
        {"not a day", "", PMActivityTask::Open, "待做"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const PMActivityTask t =
            task({{"start_date", c.start}, {"end_date", c.end}, {"expired", 0}});
        EXPECT_EQ(t.expired, c.expired);
        EXPECT_EQ(t.statusText(), QString::fromUtf8(c.text));
    }
    // The reply says "0" for a task whose end was 13 June, yet the record still reports Ended.
    EXPECT_EQ(task({{"end_date", "2026-06-13"}, {"expired", "0"}}).expired, PMActivityTask::Ended)
        << "a reply's own expired is ignored";
}

// Each result code maps to a text, a colour, an arrow, whether a tap opens the panel and whether
// its controls are disabled. "3" opens a disabled panel, while "4" opens nothing. The number 4
// behaves like the string "4", and a null result reads like "0". Unknown codes such as "7" and
// "-1" give empty text, grey and no arrow, but still open the panel.
TEST_F(ActivityRows, StatusFollowsTheTaskStateTable) {
    const struct {
        QJsonValue result;
        const char* text;
        ui::Color color;
        bool arrow;
        bool opens;
        bool disabled;
    } cases[] = {
        {"0", "待做", kRed, true, true, false},          {"1", "驳回", kRed, true, true, false},
        {"2", "待审核", kBlue, true, true, false},       {"3", "不合格", kGrey, false, true, true},
        {"4", "合格", kGrey, false, false, false},       {4, "合格", kGrey, false, false, false},
        {QJsonValue(), "待做", kRed, true, true, false}, {"7", "", kGrey, false, true, false},
        {"-1", "", kGrey, false, true, false},
    };
    for (const auto& c : cases) {
        // Labels each case by its code as text; the null case shows as an empty string.
        SCOPED_TRACE(c.result.toVariant().toString().toStdString());
        const PMActivityTask t = task({{"result", c.result}});
        EXPECT_EQ(t.statusText(), QString::fromUtf8(c.text));
        EXPECT_EQ(t.statusColor(), c.color);
        EXPECT_EQ(t.showsArrow(), c.arrow);
        EXPECT_EQ(t.opensPanel(), c.opens);
        EXPECT_EQ(t.controlsDisabled(), c.disabled);
    }
}

TEST_F(ActivityRows, ReviewersReasonGivesTheRejectionText) {
    // A non-empty reason gains a fixed prefix; an empty or null reason leaves auditStr a null
    // QString.
    EXPECT_EQ(task({{"audit", "照片模糊"}}).auditStr, QStringLiteral("驳回原因：照片模糊"));
    EXPECT_EQ(task({{"audit", ""}}).auditStr, QString());
    EXPECT_EQ(task({{"audit", QJsonValue()}}).auditStr, QString());
}

TEST_F(ActivityRows, RecordsReadNumbersAsTextsAndSkipWhatIsNotThere) {
    // Numeric values come back as decimal strings, a null gives an empty QString, and the unknown
    // key is ignored.
    const auto activity = PMHistoryActivity::pmHistoryActivityWithDic({{"aid", 101},
                                                                       {"subject", "手环"},
                                                                       {"reward", 800},
                                                                       {"status", 3},
                                                                       {"awarded", true},
                                                                       {"info", QJsonValue()},
                                                                       {"unknown", "x"}});
    EXPECT_EQ(activity.aid, QStringLiteral("101"));
    EXPECT_EQ(activity.reward, QStringLiteral("800"));
    EXPECT_EQ(activity.status, QStringLiteral("3"));
    EXPECT_EQ(activity.info, QString());
    EXPECT_EQ(PMActivityTask::pmActivityTaskWithDic({{"tid", 1001}, {"type", 2}}).tid,
              QStringLiteral("1001"));
}

TEST_F(ActivityRows, TaskRowFrameOnPhoneWidths) {
    for (const double w : {320.0, 375.0}) {
        SCOPED_TRACE(w);
        NewActivityCellFrame frame;
        frame.setTask(task({{"subject", QString(60, QChar(u'长'))}}), w);

        EXPECT_EQ(frame.topSepLineLabelF(), (ui::Rect{0, 14.5, w, 0.5}));
        EXPECT_EQ(frame.downViewF(), (ui::Rect{0, 15, w, 60.5}));
        EXPECT_EQ(frame.tagsImageF(), (ui::Rect{15, 15, 15, 15}));
        // The title starts at x 40: the 15-wide icon at x 15, then 10 more. Its width limit of w −
        // 105 leaves room for the 60-wide status button, so at 320 the title is at most 215 wide.
        EXPECT_EQ(frame.taskTitleLabelF().origin, (ui::Point{40, 13}));
        EXPECT_LE(frame.taskTitleLabelF().width(), w - 105);
        EXPECT_LE(frame.taskTitleLabelF().height(), 20) << "a long subject stays on one line";
        EXPECT_EQ(frame.statusBtnF(), (ui::Rect{w - 60, 0, 60, 60}));
        // The time label sits 5 below the title's bottom, whatever height the title took.
        EXPECT_EQ(frame.timeLabelF().origin, (ui::Point{40, frame.taskTitleLabelF().maxY() + 5}));
        EXPECT_LE(frame.timeLabelF().width(), w / 2);
        EXPECT_EQ(frame.downSepLineLabelF(), (ui::Rect{0, 60, w, 0.5}));
        EXPECT_DOUBLE_EQ(frame.cellHeight(), 75.5);
    }
}

// For a 60×60 button the results depend only on its bounds, so an empty content rect is passed.
// The 13-wide arrow is centred at (60 − 13) / 2 = 23.5. Without the arrow, the 30-high title is
// centred at (60 − 30) / 2 = 15.
TEST_F(ActivityRows, StatusButtonPlacesItsTextAboveTheArrowOrAlone) {
    TaskStatusButton button({0, 0, 60, 60});
    EXPECT_EQ(button.imageRectForContentRect({}), (ui::Rect{23.5, 35, 13, 8}));
    EXPECT_EQ(button.titleRectForContentRect({}), (ui::Rect{0, 10, 60, 20}));
    button.setShowImage(false);
    EXPECT_EQ(button.titleRectForContentRect({}), (ui::Rect{0, 15, 60, 30}));
}

TEST_F(ActivityRows, TaskRowShowsStatusAndTypeIconAndForgetsTheIconOnReuse) {
    ui::TableView table({0, 0, 320, 400});
    NewActivityCell* cell = NewActivityCell::cellWithTableView(&table);
    NewActivityCellFrame frame;
    frame.setTask(task({{"type", "3"}, {"result", "2"}}), 320);
    cell->setCellFrame(frame);

    EXPECT_EQ(cell->statusBtn()->currentTitle(), QStringLiteral("待审核"));
    EXPECT_EQ(cell->statusBtn()->backgroundColor(), kBlue);
    EXPECT_TRUE(cell->statusBtn()->ShowImage());
    EXPECT_FALSE(cell->tagsImage()->image().isNull());
    // Start and end are joined with no spaces, unlike the history row below.
    EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2026-01-01至2026-12-31"));

    // The same cell gets a second frame to check that nothing from the first task lingers. Type
    // "9" has no icon, so the image must become null, and result "3" must drop the arrow.
    frame.setTask(task({{"type", "9"}, {"result", "3"}}), 320);
    cell->setCellFrame(frame);
    EXPECT_TRUE(cell->tagsImage()->image().isNull());
    EXPECT_EQ(cell->statusBtn()->currentTitle(), QStringLiteral("不合格"));
    EXPECT_EQ(cell->statusBtn()->backgroundColor(), kGrey);
    EXPECT_FALSE(cell->statusBtn()->ShowImage());
    // The test owns the cell made by cellWithTableView and frees it itself.
    delete cell;
}

// On a 320×568 screen the 56-high bottom bar starts at 568 − 56 = 512, with the cancel button
// under a 0.5 line. Photo, scan and video controls take 70, text takes 160 and type "8" takes
// none, so the card ends that far above 512. With a reason given, the card's height follows the
// review label.
TEST_F(ActivityRows, PanelFramePutsTheCardOnTheControlsOnTheBottomBar) {
    const ui::Size screen{320, 568};
    const struct {
        const char* type;
        double controls; // height of the control area
    } cases[] = {{"1", 70}, {"2", 70}, {"3", 70}, {"4", 160}, {"8", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ToTaskViewFrame frame;
        frame.setTask(task({{"type", c.type}, {"audit", "太暗"}}), screen);

        EXPECT_EQ(frame.downViewF(), (ui::Rect{0, 512, 320, 56}));
        EXPECT_EQ(frame.cancelBtnF(), (ui::Rect{0, 0.5, 320, 55.5}));
        EXPECT_DOUBLE_EQ(frame.topViewF().maxY(), 512 - c.controls);
        EXPECT_DOUBLE_EQ(frame.topViewF().height(), frame.reviewResultLabelF().maxY() + 10);
        EXPECT_EQ(frame.titleLabelF().origin, (ui::Point{15, 15}));
    }
    ToTaskViewFrame photo;
    photo.setTask(task({{"type", "1"}}), screen);
    // Photo buttons leave 90 on each side and 60 between them: 90 + 40 + 60 + 40 + 90 = 320. The
    // middle view starts at 512 − 70 = 442.
    EXPECT_EQ(photo.takePictureFromAlumBtnF(), (ui::Rect{90, 5, 40, 60}));
    EXPECT_EQ(photo.takePictureFromCameraBtnF(), (ui::Rect{190, 5, 40, 60}));
    EXPECT_EQ(photo.middleViewForPictureF(), (ui::Rect{0, 442, 320, 70}));
    // With no reason, the review rect is empty and the card ends 10 below the info label instead.
    EXPECT_EQ(photo.reviewResultLabelF(), ui::Rect()) << "no reason, no review label";
    EXPECT_DOUBLE_EQ(photo.topViewF().height(), photo.inforLabelF().maxY() + 10);
    ToTaskViewFrame video;
    video.setTask(task({{"type", "3"}}), screen);
    // Video buttons: 35 + 110 + 30 + 110 + 35 = 320.
    EXPECT_EQ(video.takeVedioFromCameraBtnF(), (ui::Rect{35, 5, 110, 40}));
    EXPECT_EQ(video.takeVedioFromAlumBtnF(), (ui::Rect{175, 5, 110, 40}));
    ToTaskViewFrame text;
    text.setTask(task({{"type", "4"}}), screen);
    // The text view is inset 15 on each side (320 − 30 = 290), and submit is centred at (320 −
    // 110) / 2 = 105. The middle view starts at 512 − 160 = 352.
    EXPECT_EQ(text.textViewF(), (ui::Rect{15, 5, 290, 80}));
    EXPECT_EQ(text.submitBtnF(), (ui::Rect{105, 100, 110, 40}));
    EXPECT_EQ(text.middleViewForTextF(), (ui::Rect{0, 352, 320, 160}));
    ToTaskViewFrame scan;
    scan.setTask(task({{"type", "2"}}), screen);
    // The scan button is centred at (320 − 50) / 2 = 135.
    EXPECT_EQ(scan.scanBtnF(), (ui::Rect{135, 5, 50, 60}));
}

// Only status "3" counts as success in green, and then awarded picks which reward text appears.
// Any other status, including an empty one, shows failure in grey with no reward, even when
// awarded is "1". The reward's text colour always matches the result label's background.
TEST_F(ActivityRows, HistoryRowShowsOutcomeAndReward) {
    const ui::Color green = ui::Color::rgb(143, 195, 31);
    const struct {
        const char* status;
        const char* awarded;
        const char* result;
        const char* reward;
        ui::Color color;
    } cases[] = {{"3", "1", "成功", "奖励已发", green},
                 {"3", "0", "成功", "奖励未发", green},
                 {"2", "1", "失败", "奖励无", kGrey},
                 {"", "", "失败", "奖励无", kGrey}};
    ui::TableView table({0, 0, 320, 400});
    // One cell is reused for every case, so each case must overwrite every label the earlier ones
    // set.
    HistoryActivityCell* cell = HistoryActivityCell::cellWithTableView(&table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        cell->setHistoryActivity(
            PMHistoryActivity::pmHistoryActivityWithDic({{"subject", "耳机"},
                                                         {"start_date", "2026-08-01"},
                                                         {"end_date", "2026-08-31"},
                                                         {"status", c.status},
                                                         {"awarded", c.awarded}}));
        EXPECT_EQ(cell->resultLabel()->text(), QString::fromUtf8(c.result));
        EXPECT_EQ(cell->resultLabel()->backgroundColor(), c.color);
        EXPECT_EQ(cell->rewardLabel()->text(), QString::fromUtf8(c.reward));
        EXPECT_EQ(cell->rewardLabel()->textColor(), c.color);
        // Unlike the task row, the history row puts spaces around the separator.
        EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2026-08-01 至 2026-08-31"));
        EXPECT_DOUBLE_EQ(cell->resultLabel()->cornerRadius(), 10);
    }
    delete cell;
}

} // namespace
