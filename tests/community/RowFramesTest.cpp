/*
 * Checks the layout arithmetic of reply rows, comments and the topic header, with no page or
 * network involved. Each test parses a small JSON record into a model with modelWithDic, hands it
 * to a frame object's setter at a width of 320, and reads back the rects that frame computed. Most
 * expectations are relative: each element starts a fixed gap below the one above, and the row
 * height is the last element's bottom plus one. The setter must be called before any getter, and
 * calling it again with another model replaces the whole layout, as the header test does three
 * times on one frame.
 */
#include "community/ReplyCellFrame.h"
#include "community/VoteHeaderCellFrame.h"
#include "platform/ui/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// kWidth is the row width given to every frame. Right-aligned rects are written against it, for
// example a reply button at 320 − 60 = 260.
constexpr double kWidth = 320;

// Invalid JSON gives an empty object from Qt rather than an error, so a typo in a literal shows up
// as a missing field.
QJsonObject rowJson(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Unlike the page tests, these names start at p0; only the count matters here.
QJsonArray photosFromZero(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"filename", QStringLiteral("p%1.jpg").arg(i)}});
    return list;
}

// The board ID "7" and a default Topic are fixed, so only the JSON changes from test to test.
ReplyCellFrame frameOf(const QJsonObject& dic) {
    ReplyCellFrame frame;
    frame.setReplyModel(ReplyModel::modelWithDic(dic, QStringLiteral("7"), Topic()), kWidth);
    return frame;
}

} // namespace

// The avatar is 40 square at 5,5, and the name starts 5 points to its right at 50,15. Content,
// time, reply button and separator then follow each other with 5-point gaps. The button is 50 by
// 20, raised 2 points above the time, and the 0.5-high line spans the full width.
TEST(RowFrames, TextOnlyReplyStacksNameContentTimeButtonAndLine) {
    const auto frame = frameOf(rowJson(R"({"creator_name":"小王","content":"味道不错",
                                        "created_time":0})"));
    EXPECT_EQ(frame.avatarF(), ui::Rect(5, 5, 40, 40));
    EXPECT_EQ(frame.nameLabelF().origin, ui::Point(50, 15));
    EXPECT_DOUBLE_EQ(frame.contentLabelF().minY(), frame.nameLabelF().maxY() + 5);
    EXPECT_TRUE(frame.photoViewF().isEmpty());
    EXPECT_TRUE(frame.videoViewF().isEmpty());
    EXPECT_EQ(frame.timeLabelF().origin, ui::Point(50, frame.contentLabelF().maxY() + 5));
    EXPECT_EQ(frame.replyBtnF(), ui::Rect(kWidth - 60, frame.timeLabelF().minY() - 2, 50, 20));
    EXPECT_EQ(frame.separateLineF(), ui::Rect(0, frame.replyBtnF().maxY() + 5, kWidth, 0.5));
    EXPECT_DOUBLE_EQ(frame.cellHeight(), frame.separateLineF().maxY() + 1);
}

// Two hundred characters must wrap: the label stays within 320 − 60 = 260 and grows taller than
// three single-character lines.
TEST(RowFrames, LongContentWrapsWithinTheRow) {
    const QString text(200, QChar(0x597D));
    QJsonObject dic{{"content", text}};
    const auto frame = frameOf(dic);
    EXPECT_LE(frame.contentLabelF().width(), kWidth - 60);
    EXPECT_GT(frame.contentLabelF().height(),
              3 * ui::sizeWithFont(text.left(1), PostFrame::contentMeasureFont()).height);
}

// One photo takes a 100-point square. Two photos take 205 by 100, and three or more take 205
// square, even with nine. The block always starts at x 50, 5 points below the content, and the
// time moves 5 points below the block.
TEST(RowFrames, PhotoBlockForOneToNinePhotos) {
    struct Case {
        int photos;
        ui::Size block;
    };
    const std::vector<Case> cases = {
        {1, {100, 100}}, {2, {205, 100}}, {3, {205, 205}},
        {4, {205, 205}}, {5, {205, 205}}, {9, {205, 205}},
    };
    for (const auto& c : cases) {
        QJsonObject dic{{"is_img", 1}, {"img", photosFromZero(c.photos)}, {"content", "x"}};
        const auto frame = frameOf(dic);
        EXPECT_EQ(frame.photoViewF(), ui::Rect({50, frame.contentLabelF().maxY() + 5}, c.block))
            << c.photos;
        EXPECT_DOUBLE_EQ(frame.timeLabelF().minY(), frame.photoViewF().maxY() + 5) << c.photos;
    }
}

// With a video present, the photos are ignored and a 150-point square takes their place, with the
// time 5 points below it.
TEST(RowFrames, VideoTakesASquareInPlaceOfPhotos) {
    QJsonObject dic{{"is_img", 1},
                    {"img", photosFromZero(2)},
                    {"video", QJsonArray{QJsonObject{{"filename", "v.mp4"}}}}};
    const auto frame = frameOf(dic);
    EXPECT_TRUE(frame.photoViewF().isEmpty());
    EXPECT_EQ(frame.videoViewF().size, ui::Size(150, 150));
    EXPECT_DOUBLE_EQ(frame.timeLabelF().minY(), frame.videoViewF().maxY() + 5);
}

// An is_img flag with an empty img list reserves no block, so the time follows the content
// directly.
TEST(RowFrames, AttachmentsFlaggedButMissingTakeNoRoom) {
    const auto frame = frameOf(rowJson(R"({"is_img":1,"img":[],"content":"x"})"));
    EXPECT_TRUE(frame.photoViewF().isEmpty());
    EXPECT_DOUBLE_EQ(frame.timeLabelF().minY(), frame.contentLabelF().maxY() + 5);
}

// Comments are smaller than replies. The avatar is 30 square, name and content start at x 41, and
// the reply button sits at 320 − 90 = 230. The separator is 300 wide, 20 less than the row.
TEST(RowFrames, CommentHeadAndTimeColumnDependOnAttachments) {
    CommentFrame plain;
    plain.setCommentModel(CommentModel::modelWithDic(rowJson(
                              R"({"creator_name":"主持人","to_name":"小王","content":"为何"})")),
                          kWidth);
    EXPECT_EQ(plain.avatarF(), ui::Rect(5, 5, 30, 30));
    EXPECT_EQ(plain.nameLabelF().origin, ui::Point(41, 11.5));
    EXPECT_DOUBLE_EQ(plain.replyLabelF().minX(), plain.nameLabelF().maxX() + 5);
    EXPECT_DOUBLE_EQ(plain.toNameLabelF().minX(), plain.replyLabelF().maxX() + 5);
    EXPECT_EQ(plain.contentLabelF().origin, ui::Point(41, 40));
    EXPECT_DOUBLE_EQ(plain.timeLabelF().minX(), 41);
    EXPECT_EQ(plain.replyBtnF().origin, ui::Point(kWidth - 90, plain.timeLabelF().minY() - 2));
    EXPECT_DOUBLE_EQ(plain.separateLineF().width(), kWidth - 20);
    EXPECT_DOUBLE_EQ(plain.viewHeight(), plain.separateLineF().maxY() + 1);

    // Six photos still give the 205-square block, and with an attachment the time column moves
    // left to x 5.
    CommentFrame withPhotos;
    QJsonObject dic{{"is_img", 1}, {"img", photosFromZero(6)}};
    withPhotos.setCommentModel(CommentModel::modelWithDic(dic), kWidth);
    EXPECT_EQ(withPhotos.photoViewF().size, ui::Size(205, 205));
    EXPECT_DOUBLE_EQ(withPhotos.timeLabelF().minX(), 5);
}

// highLightedHeight is the summed height of the comments before the one whose pid is highlighted.
// Pid 2 (first) gives 0, 3 gives h0 and 4 gives h0+h1, while 0 and an unmatched 99 both give 0.
// The block always holds all three comments and starts at x 30, 290 wide, one point below the
// separator.
TEST(RowFrames, CommentsBlockSumsHeightsAndFindsTheHighlightedOne) {
    auto reply = ReplyModel::modelWithDic(
        rowJson(R"({"pid":1,"comment":[{"pid":2,"content":"a"},{"pid":3,"content":"b\nc"},
                                    {"pid":4,"content":"d"}]})"),
        QStringLiteral("7"), Topic());
    const double h0 = reply.commentsArryM[0].viewHeight();
    const double h1 = reply.commentsArryM[1].viewHeight();
    const double h2 = reply.commentsArryM[2].viewHeight();
    struct Case {
        int highlighted;
        double at;
    };
    for (const Case c : std::vector<Case>{{0, 0}, {2, 0}, {3, h0}, {4, h0 + h1}, {99, 0}}) {
        reply.highlightedPid = c.highlighted;
        ReplyCellFrame frame;
        frame.setReplyModel(reply, kWidth);
        EXPECT_DOUBLE_EQ(frame.highLightedHeight(), c.at) << c.highlighted;
        EXPECT_EQ(frame.commentsViewF(),
                  ui::Rect(30, frame.separateLineF().maxY() + 1, kWidth - 30, h0 + h1 + h2));
        EXPECT_DOUBLE_EQ(frame.cellHeight(), frame.commentsViewF().maxY() + 1);
    }
}

TEST(RowFrames, HeaderEstimateForEachKindOfTopic) {
    const auto noVote = VoteHeaderModel::modelWithDic(rowJson(R"({"subject":"问题","has_ps":0})"));
    VoteHeaderCellFrame frame;
    // With no poll, the description gets a placeholder 10 points high at x 15 and 290 wide, and
    // the header ends at the separator's bottom.
    frame.setVoteHeaderModel(noVote, kWidth);
    EXPECT_EQ(frame.headerDetailF(),
              ui::Rect(15, frame.headerTitleF().maxY() + 5, kWidth - 30, 10));
    EXPECT_DOUBLE_EQ(frame.sepLine1F().minY(), frame.headerDetailF().maxY() + 5);
    EXPECT_DOUBLE_EQ(frame.headerHeight(), frame.sepLine1F().maxY());

    const auto open = VoteHeaderModel::modelWithDic(rowJson(
        R"({"subject":"问题","has_ps":1,"finish":0,"poll":[{"type":1,"title":"选",
            "option":[{"txt":"a"},{"txt":"b","settings":{"other":1}}]}]})"));
    frame.setVoteHeaderModel(open, kWidth);
    // Both options are single letters, so one measured text height h serves both. Each row is h +
    // 20, the "other" option adds 54 for its text field, and 5 more follows: (h+20) + (h+20+54) +
    // 5.
    const double h = VoteHeaderCellFrame::choiceTextHeight(open.voteOptions[0], kWidth);
    EXPECT_DOUBLE_EQ(frame.voteChooseViewF().height(), (h + 20) + (h + 20 + 54) + 5);
    // The vote button is 60 by 30 at x 15, 5 points below the choices; the results area stays
    // empty while the vote is open.
    EXPECT_EQ(frame.voteBtnF(), ui::Rect(15, frame.voteChooseViewF().maxY() + 5, 60, 30));
    EXPECT_DOUBLE_EQ(frame.sepLine1F().minY(), frame.voteBtnF().maxY() + 5);
    EXPECT_TRUE(frame.voteResultViewF().isEmpty());

    // Marking the copy finished switches the header to results: two rows of r + 32 plus 10, and an
    // empty choice view.
    auto finished = open;
    finished.finish = 1;
    frame.setVoteHeaderModel(finished, kWidth);
    const double r = VoteHeaderCellFrame::resultTextHeight(open.voteOptions[0], kWidth);
    EXPECT_DOUBLE_EQ(frame.voteResultViewF().height(), 2 * (r + 32) + 10);
    EXPECT_DOUBLE_EQ(frame.sepLine1F().minY(), frame.voteResultViewF().maxY() + 5);
    EXPECT_TRUE(frame.voteChooseViewF().isEmpty());
}

// A finished poll with no options must not yield a negative results height, and the separator
// falls back to 5 points below the description.
TEST(RowFrames, HeaderOfAVoteWithoutOptionsHasNoNegativeHeight) {
    const auto empty = VoteHeaderModel::modelWithDic(
        rowJson(R"({"subject":"问题","has_ps":1,"finish":1,"poll":[{"type":2,"option":[]}]})"));
    VoteHeaderCellFrame frame;
    frame.setVoteHeaderModel(empty, kWidth);
    EXPECT_GE(frame.voteResultViewF().height(), 0);
    EXPECT_DOUBLE_EQ(frame.sepLine1F().minY(), frame.headerDetailF().maxY() + 5);
}
