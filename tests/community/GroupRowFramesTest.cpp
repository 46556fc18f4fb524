// The cards of the group list and the rows of a group's page, laid out from their records.
#include "community/DiscussionGroupCellFrame.h"
#include "community/FurtherInfoCellFrame.h"
#include "community/ReplyRelatedCellFrame.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Width handed to every frame's layout; each expected x and width below is written in terms of it,
// so with 320 the card is W - 30 = 290 points wide.
constexpr double W = 320;

// Height of one line in `font`, measured from a single character, so the one-line and wrapped
// cases compare against the font the frame itself uses rather than a fixed number.
double lineHeight(const ui::Font& font) {
    return ui::sizeWithFont(QStringLiteral("好"), font).height;
}

} // namespace

TEST(GroupRowFrames, CardKeepsItsHeightWhileALongNameWrapsAndPushesThePeriodDown) {
    const double line = lineHeight(DiscussionGroupCellFrame::titleFont());
    struct Case {
        QString subject;
        bool wraps;
    };
    // A short subject that fits one line, and 60 repeats of one character that cannot fit within W
    // - 60 = 260 points and must take three lines or more.
    for (const Case& c : std::vector<Case>{{QStringLiteral("夏季饮料口味讨论"), false},
                                           {QString(60, QChar(0x8BA8)), true}}) {
        DiscussionGroup group;
        group.subject = c.subject;
        DiscussionGroupCellFrame frame;
        frame.setDiscussionGroup(group, W);

        // The background card is fixed at 150 points high whatever the title does: (15, 15, 290,
        // 150) at this width.
        EXPECT_EQ(frame.BGImageViewF(), ui::Rect(15, 15, W - 30, 150));
        EXPECT_EQ(frame.titleLabelF().origin, ui::Point(30, 50));
        EXPECT_LE(frame.titleLabelF().width(), W - 60);
        if (c.wraps)
            EXPECT_GE(frame.titleLabelF().height(), 3 * line);
        else
            EXPECT_DOUBLE_EQ(frame.titleLabelF().height(), line);
        // The period label hangs 5 points under the title's bottom, so a wrapped title moves it
        // down without growing the cell.
        EXPECT_EQ(frame.timeLabelF(), ui::Rect(30, frame.titleLabelF().maxY() + 5, W - 60, 30));
        // 220 = 15 top margin + 150 card + 55 for the counter row, which starts at y 165; the
        // title only reflows inside the card.
        EXPECT_DOUBLE_EQ(frame.cellHeight(), 220);
    }
}

TEST(GroupRowFrames, CountersSplitTheCardWidthInThreeBetweenTwoHairLines) {
    DiscussionGroupCellFrame frame;
    frame.setDiscussionGroup(DiscussionGroup(), W);
    // The card's inner span 290 minus two 0.5-point hairlines leaves 289, so each counter is 289 /
    // 3 ≈ 96.33 points wide.
    const double u = (W - 31) / 3;
    // Left to right: 待回复, 追问, 已回复.
    EXPECT_EQ(frame.replyingButtonF(), ui::Rect(15, 165, u, 55));
    EXPECT_EQ(frame.leftSepLineLabelF(), ui::Rect(15 + u, 165, 0.5, 55));
    EXPECT_EQ(frame.askingButtonF(), ui::Rect(15.5 + u, 165, u, 55));
    EXPECT_EQ(frame.rightSepLineLabelF(), ui::Rect(15.5 + 2 * u, 165, 0.5, 55));
    EXPECT_EQ(frame.replyedButtonF(), ui::Rect(16 + 2 * u, 165, u, 55));
    // The three buttons and two hairlines add up to 3u + 1 = 290, so the last button ends at 15 +
    // 290 = 305 = W - 15, flush with the card.
    EXPECT_DOUBLE_EQ(frame.replyedButtonF().maxX(), W - 15);
}

TEST(GroupRowFrames, TopicRowPutsTheVoteMarkAfterThePeriodAndGrowsWithTheTitle) {
    // One subject that fits a line and 70 repeats of one character that wraps, to show the rows
    // below the title follow its height.
    for (const QString& subject :
         {QStringLiteral("冰咖啡的甜度偏好"), QString(70, QChar(0x597D))}) {
        Topic topic;
        topic.subject = subject;
        topic.start_time = QStringLiteral("2023.11.15");
        topic.end_time = QStringLiteral("2030.03.17");
        ReplyRelatedCellFrame frame;
        frame.setTopic(topic, W);

        EXPECT_EQ(frame.topSepLineLabelF(), ui::Rect(0, 15, W, 0.5));
        EXPECT_EQ(frame.titleLabelF().origin, ui::Point(15, 10));
        EXPECT_LE(frame.titleLabelF().width(), W - 60);
        EXPECT_EQ(frame.disclosureIndicatorF(), ui::Rect(W - 25, 15, 10, 17));
        EXPECT_EQ(frame.timeLabelF().origin, ui::Point(15, frame.titleLabelF().maxY() + 8));
        // The period label is as wide as its measured text; a tolerance of one point absorbs
        // rounding in the measurement.
        EXPECT_NEAR(frame.timeLabelF().width(),
                    ui::sizeWithFont(topic.timeToShow(), ReplyRelatedCellFrame::timeFont()).width,
                    1);
        // The 15 by 15 vote mark sits 5 points after the end of the period text, on the same top,
        // so a longer period pushes it right.
        EXPECT_EQ(frame.VoteIndicatorImageF(),
                  ui::Rect(frame.timeLabelF().maxX() + 5, frame.timeLabelF().y(), 15, 15));
        EXPECT_EQ(frame.downSepLineLabelF(),
                  ui::Rect(0, frame.VoteIndicatorImageF().maxY() + 15, W, 0.5));
        // The lower view starts at y 15 and its height is the bottom hairline's maxY, so the cell
        // height follows the title through the period row and hairline.
        EXPECT_EQ(frame.downViewF(), ui::Rect(0, 15, W, frame.downSepLineLabelF().maxY()));
        EXPECT_DOUBLE_EQ(frame.cellHeight(), frame.downViewF().maxY());
    }
}

TEST(GroupRowFrames, FollowUpRowShowsAboutTwoLinesOfALongQuestion) {
    // Measured in the content font, so the short-question case expects exactly one line of it.
    const double line = lineHeight(FurtherInfoCellFrame::contentFont());
    struct Case {
        QString content;
        double height;
    };
    // A long question is cut at 35 points, under two whole lines of the 13-point font.
    for (const Case& c :
         std::vector<Case>{{QStringLiteral("如果减少盐的用量，你会更喜欢吗？"), line},
                           {QString(200, QChar(0x95EE)), 35}}) {
        AskingFurtherInforModel asking;
        asking.creator_name = QStringLiteral("主持人");
        asking.created_time = QStringLiteral("12-08 09:46:40");
        asking.content = c.content;
        FurtherInfoCellFrame frame;
        frame.setFurtherInfor(asking, W);

        EXPECT_EQ(frame.avatarImageF(), ui::Rect(15, 15, 40, 40));
        EXPECT_EQ(frame.holderLabelF().origin, ui::Point(65, 27.5));
        // The time sits 2 points after the holder's name and 2 points lower than it, at y 29.5
        // against 27.5.
        EXPECT_EQ(frame.timeLabelF().origin, ui::Point(frame.holderLabelF().maxX() + 2, 29.5));
        EXPECT_EQ(frame.disclosureIndicatorF(), ui::Rect(W - 25, 27.5, 10, 17));
        EXPECT_EQ(frame.contentLabelF().origin, ui::Point(65, frame.holderLabelF().maxY() + 10));
        // 80 points are left out: 65 on the left for the avatar column and 15 on the right.
        EXPECT_LE(frame.contentLabelF().width(), W - 80);
        EXPECT_DOUBLE_EQ(frame.contentLabelF().height(), c.height);
        // Cell height = content bottom + 15 gap + 0.5 hairline + 15 bottom margin; with a long
        // question the content is 35, so the cell grows no further.
        EXPECT_DOUBLE_EQ(frame.cellHeight(), frame.contentLabelF().maxY() + 15 + 0.5 + 15);
    }
}
