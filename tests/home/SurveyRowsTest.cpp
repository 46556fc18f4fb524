// The questionnaire records, the row frames computed from them (no view is made) and the cells
// that lay themselves out from the frames.
#include "common/widgets/AppColors.h"
#include "home/ActiveSurveyCell.h"
#include "home/ActiveSurveyCellFrame.h"
#include "home/CircleButton.h"
#include "home/HistorySurveyCell.h"
#include "home/HistorySurveyCellFrame.h"
#include "home/ScanButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "support/Printing.h"

#include <QDateTime>
#include <QJsonObject>
#include <gtest/gtest.h>

using ui::Rect;

namespace {

constexpr double W = 320;

// Builds a complete reply record; any key in extra replaces the default of the same name, because
// QJsonObject::insert overwrites, so each test changes only the field it is about.
QJsonObject survey(const QJsonObject& extra = {}) {
    QJsonObject dic{{"project_id", 42},
                    {"my_uid", "u42"},
                    {"project_name", "网购习惯调查"},
                    {"client", 1},
                    {"point_c", 120},
                    {"start_time", 1711929600},
                    {"end_time", 1717171200},
                    {"welcome_info", "欢迎"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        dic.insert(it.key(), it.value());
    return dic;
}

// Lays out a single character with width W and no height limit (0), which yields the height of one
// line in that font; title heights are compared against it.
double oneLineHeight(const ui::Font& font) {
    return ui::boundingRectWithSize(QStringLiteral("问"), {W, 0}, font).height();
}

} // namespace

// point_c arrives as the string "150" and must read as the number 150, manual_reward arrives as
// the number 3 and must read as the text "3", and an unknown key must leave the other fields
// alone.
TEST(QuestionnaireModel, ReadsTheReplyItemAndDerivesItsTexts) {
    const QuestionnaireModel m = QuestionnaireModel::modelWithDic(
        survey({{"point_c", "150"}, {"unknown_key", "ignored"}, {"manual_reward", 3}}));

    EXPECT_EQ(m.project_id, 42);
    // The project code is "P" followed by the id padded with zeros to seven digits: 42 gives
    // P0000042.
    EXPECT_EQ(m.project_idStr, QStringLiteral("P0000042"));
    EXPECT_EQ(m.my_uid, QStringLiteral("u42"));
    EXPECT_EQ(m.point_c, 150);
    EXPECT_EQ(m.manual_reward, QStringLiteral("3"));
    // The expected text is formatted through QDateTime in the same local time zone as the model,
    // so the check holds wherever it runs.
    EXPECT_EQ(m.startTimeStr,
              QDateTime::fromSecsSinceEpoch(1711929600).toString(QStringLiteral("yyyy.MM.dd")));
    EXPECT_EQ(m.endTimeStr,
              QStringLiteral("预计截止日期 ") +
                  QDateTime::fromSecsSinceEpoch(1717171200).toString(QStringLiteral("yyyy-MM-dd")));
}

// Both the number 42 and the string "42" give P0000042; 1234567 fills the seven digits exactly;
// 12345678 keeps all eight digits rather than being cut.
TEST(QuestionnaireModel, ProjectCodeHasSevenDigitsUnlessTheIdIsLonger) {
    const std::vector<std::pair<QJsonValue, QString>> cases = {
        {42, "P0000042"}, {"42", "P0000042"}, {1234567, "P1234567"}, {12345678, "P12345678"}};
    for (const auto& [id, code] : cases)
        EXPECT_EQ(QuestionnaireModel::modelWithDic({{"project_id", id}}).project_idStr, code)
            << code.toStdString();
}

// Without project_id the code stays empty rather than becoming P0000000, and the id reads as 0; a
// null end_time counts as absent, as does a missing start_time.
TEST(QuestionnaireModel, DerivedTextsStayEmptyWithoutTheirKeys) {
    const QuestionnaireModel m = QuestionnaireModel::modelWithDic(
        {{"project_name", "无日期"}, {"end_time", QJsonValue::Null}});

    EXPECT_TRUE(m.project_idStr.isEmpty());
    EXPECT_TRUE(m.startTimeStr.isEmpty());
    EXPECT_TRUE(m.endTimeStr.isEmpty());
    EXPECT_EQ(m.project_id, 0);
}

// Values 0 to 9 each have their own text; 2, 10 and -1 all give the quota-full text, and a record
// without confirm_sataus leaves the text empty.
TEST(QuestionnaireModel2, ReviewResultTexts) {
    const std::vector<std::pair<int, QString>> cases = {
        {0, "待审核"},     {1, "成功"},     {2, "配额已满"},  {3, "被甄别"},
        {4, "时间短"},     {5, "IP重复"},   {6, "电脑重复"},  {7, "城市不符"},
        {8, "非目标城市"}, {9, "代理上网"}, {10, "配额已满"}, {-1, "配额已满"}};
    for (const auto& [status, text] : cases)
        EXPECT_EQ(QuestionnaireModel2::modelWithDic({{"confirm_sataus", status}}).confirm_satausStr,
                  text)
            << status;
    EXPECT_TRUE(
        QuestionnaireModel2::modelWithDic({{"project_name", "x"}}).confirm_satausStr.isEmpty());
}

// Traced for W = 320: the title starts at x 45, past the tag at 15 plus its width 15 and a gap of
// 15, and is at most 220 wide. The coin sits 5 right of the number and 2 lower. The middle line is
// 260 wide, so it stops 15 short of the right edge. The indicator at x 295 is centred between the
// top and the middle line. The time label starts at 63, which is 45 + 13 + 5.
TEST(ActiveSurveyCellFrame, PlacesEveryPartFromTheRecord) {
    ActiveSurveyCellFrame f;
    f.setActiveSurveyModel(QuestionnaireModel::modelWithDic(survey()), W);

    const double titleLine = oneLineHeight(ActiveSurveyCellFrame::titleFont());
    EXPECT_EQ(f.topSepLineLabelF(), Rect(0, 14, W, 0.5));
    // The record's client 1 gives the 18-high tag.
    EXPECT_EQ(f.survey_TagsImageF(), Rect(15, 15, 15, 18));
    EXPECT_EQ(f.surveyTitleLabelF().origin, ui::Point(45, 13));
    EXPECT_NEAR(f.surveyTitleLabelF().height(), titleLine, 0.01);
    EXPECT_GT(f.surveyTitleLabelF().width(), 0);
    EXPECT_LE(f.surveyTitleLabelF().width(), W - 100);
    const Rect num = f.numLabelF();
    EXPECT_EQ(num.origin, ui::Point(45, f.surveyTitleLabelF().maxY() + 10));
    EXPECT_EQ(f.goldIconImageViewF(), Rect(num.maxX() + 5, num.y() + 2, 13, 11));
    const double coinBottom = f.goldIconImageViewF().maxY();
    EXPECT_EQ(f.middleSepLineLabelF(), Rect(45, coinBottom + 10, W - 60, 0.5));
    EXPECT_EQ(f.disclosureIndicatorF(), Rect(W - 25, (coinBottom + 10 - 17) / 2, 10, 17));
    EXPECT_EQ(f.hourglassImageViewF(), Rect(45, f.middleSepLineLabelF().maxY() + 10, 13, 13));
    EXPECT_EQ(f.timeNeededLabelF().origin, ui::Point(63, f.hourglassImageViewF().y()));
    EXPECT_LE(f.timeNeededLabelF().width(), 200);
    EXPECT_EQ(f.downSepLineLabelF(), Rect(0, f.timeNeededLabelF().maxY() + 10, W, 0.5));
    // The down view starts at 15, and its height is the down line's bottom plus 0.5. The cell
    // height is the down view's bottom.
    EXPECT_EQ(f.downViewF(), Rect(0, 15, W, f.downSepLineLabelF().maxY() + 0.5));
    EXPECT_EQ(f.cellHeight(), f.downViewF().maxY());
}

TEST(ActiveSurveyCellFrame, TagHeightFollowsTheKind) {
    // Kinds 0 and 1 give an 18-high tag, kinds 2 and 3 a 15-high one.
    const std::vector<std::pair<int, double>> cases = {{0, 18}, {1, 18}, {2, 15}, {3, 15}};
    for (const auto& [client, height] : cases) {
        ActiveSurveyCellFrame f;
        f.setActiveSurveyModel(QuestionnaireModel::modelWithDic(survey({{"client", client}})), W);
        EXPECT_EQ(f.survey_TagsImageF(), Rect(15, 15, 15, height)) << client;
    }
}

// A name too long for 220 points wraps to at least two lines. Every part below the title moves
// down by exactly the title's growth; the 1e-9 tolerance shows no rounding in the shift, and the
// 0.01 tolerance covers the text measurement.
TEST(ActiveSurveyCellFrame, LongNameGrowsTheTitleAndPushesTheRestDown) {
    ActiveSurveyCellFrame shortRow;
    shortRow.setActiveSurveyModel(QuestionnaireModel::modelWithDic(survey()), W);
    ActiveSurveyCellFrame longRow;
    longRow.setActiveSurveyModel(
        QuestionnaireModel::modelWithDic(
            survey({{"project_name",
                     "关于城市居民日常出行方式、通勤时间与公共交通满意度的综合调查问卷"}})),
        W);

    const double titleLine = oneLineHeight(ActiveSurveyCellFrame::titleFont());
    const double grown =
        longRow.surveyTitleLabelF().height() - shortRow.surveyTitleLabelF().height();
    EXPECT_GE(longRow.surveyTitleLabelF().height(), 2 * titleLine - 0.01);
    EXPECT_NEAR(longRow.numLabelF().y() - shortRow.numLabelF().y(), grown, 1e-9);
    EXPECT_NEAR(longRow.downSepLineLabelF().y() - shortRow.downSepLineLabelF().y(), grown, 1e-9);
    EXPECT_NEAR(longRow.cellHeight() - shortRow.cellHeight(), grown, 1e-9);
}

// History rows do not grow with the name. There is no tag (an empty rect), so the title starts at
// x 15. The circle button ends at 305, 15 short of W. The down line stays at 85 and the cell at
// 101 for both a one-character and a multi-line name.
TEST(HistorySurveyCellFrame, EveryRowIsOneHundredAndOneHigh) {
    for (const QString& name :
         {QStringLiteral("短"),
          QStringLiteral("一个很长很长的历史问卷名称，长到需要好几行才能放下的程度")}) {
        HistorySurveyCellFrame f;
        f.setHistorySurveyModel(
            QuestionnaireModel2::modelWithDic({{"project_name", name}, {"confirm_sataus", 5}}), W);

        EXPECT_EQ(f.topSepLineLabelF(), Rect(0, 14, W, 0.5));
        EXPECT_EQ(f.survey_TagsImageF(), Rect());
        EXPECT_EQ(f.surveyTitleLabelF().origin, ui::Point(15, 13));
        EXPECT_EQ(f.satausLabelF().origin, ui::Point(15, f.surveyTitleLabelF().maxY() + 10));
        EXPECT_EQ(f.circleBtnF(), Rect(250, 15, 55, 55));
        EXPECT_EQ(f.downSepLineLabelF(), Rect(0, 85, W, 0.5));
        EXPECT_EQ(f.downViewF(), Rect(0, 15, W, 86));
        EXPECT_EQ(f.cellHeight(), 101);
    }
}

// Kind 2 selects the Question_TagsForPC picture. Checking that it is not null keeps two missing
// pictures from comparing equal. The indicator is hidden through the setter called after the frame
// is given.
TEST(SurveyCells, ActiveCellShowsTheRecordInTheFramesRectangles) {
    ActiveSurveyCellFrame f;
    f.setActiveSurveyModel(QuestionnaireModel::modelWithDic(survey({{"client", 2}})), W);
    ActiveSurveyCell cell;

    cell.setActiveSurveyCellFrame(f);
    cell.setShowDisclosureIndicatorOrNot(false);

    EXPECT_EQ(cell.surveyTitleLabel()->text(), QStringLiteral("网购习惯调查"));
    EXPECT_EQ(cell.surveyTitleLabel()->frame(), f.surveyTitleLabelF());
    EXPECT_EQ(cell.numLabel()->text(), QStringLiteral("120"));
    EXPECT_EQ(cell.numLabel()->textColor(), AppColors::red);
    EXPECT_EQ(cell.timeNeededLabel()->text(), f.activeSurveyModel().endTimeStr);
    EXPECT_EQ(cell.downView()->frame(), f.downViewF());
    EXPECT_EQ(cell.downSepLineLabel()->frame(), f.downSepLineLabelF());
    EXPECT_EQ(cell.survey_TagsImage()->image(),
              ui::Image::imageNamed(QStringLiteral("Question_TagsForPC")));
    EXPECT_FALSE(cell.survey_TagsImage()->image().isNull());
    EXPECT_TRUE(cell.disclosureIndicator()->isHidden());
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("ActiveSurveyCell"));
}

TEST(SurveyCells, HistoryCellColoursTheReviewResult) {
    struct Case {
        int status;
        QString text;
        ui::Color color;
    };
    const std::vector<Case> cases = {{1, "成功", ui::Color::rgb(143, 195, 31)},
                                     {9, "代理上网", AppColors::red}};
    // One cell is reused for both records, so giving it a new frame must replace the status text
    // and colour left by the previous one.
    HistorySurveyCell cell;
    for (const Case& c : cases) {
        HistorySurveyCellFrame f;
        f.setHistorySurveyModel(
            QuestionnaireModel2::modelWithDic(
                {{"project_name", "外卖调查"}, {"confirm_sataus", c.status}, {"point", 60}}),
            W);

        cell.setHistorySurveyCellFrame(f);

        EXPECT_EQ(cell.satausLabel()->text(), c.text);
        EXPECT_EQ(cell.satausLabel()->textColor(), c.color) << c.status;
        EXPECT_EQ(cell.circleBtn()->currentTitle(), QStringLiteral("60"));
        EXPECT_EQ(cell.circleBtn()->frame(), Rect(250, 15, 55, 55));
        // A corner radius of 27.5, half of the 55-point side, makes the button round; its title is
        // the record's point value.
        EXPECT_EQ(cell.circleBtn()->cornerRadius(), 27.5);
        EXPECT_EQ(cell.circleBtn()->borderColor(), AppColors::red);
    }
}

// The rects depend only on each button's own size, not on the content rect passed in. The circle
// picture is centred, (55 - 13) / 2 = 21. Each title spans the full width with half the button's
// height: 27.5 of 55 and 25 of 50.
TEST(SurveyButtons, PicturesAndTitlesSitWhereTheDesignPutsThem) {
    CircleButton circle(Rect(0, 0, 55, 55));
    ScanButton scan(Rect(0, 0, 60, 50));
    const Rect anyContent(3, 4, 20, 20);

    EXPECT_EQ(circle.imageRectForContentRect(anyContent), Rect(21, 14, 13, 11));
    EXPECT_EQ(circle.titleRectForContentRect(anyContent), Rect(0, 24, 55, 27.5));
    EXPECT_EQ(scan.imageRectForContentRect(anyContent), Rect(23.5, 10, 15, 15));
    EXPECT_EQ(scan.titleRectForContentRect(anyContent), Rect(0, 26, 60, 25));
}
