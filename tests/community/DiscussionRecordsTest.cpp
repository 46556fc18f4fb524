/*
 * Checks how the discussion record models turn loosely typed JSON into display fields: topics,
 * groups, follow-up questions, vote headers with their options and reply format, and replies with
 * their media and comments. Time-dependent cases first pin the local zone with support::LocalZone
 * so formatted dates do not depend on the machine. Table-driven tests feed deliberately wrong
 * shapes (strings for numbers, null, objects where arrays are expected, junk elements) and expect
 * defaults or skipped entries rather than failures.
 */
#include "community/AskingFurtherInforModel.h"
#include "community/DiscussionGroup.h"
#include "community/ReplyModel.h"
#include "community/VoteHeaderModel.h"
#include "support/LocalZone.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Malformed text gives a null QJsonDocument, and object() of a non-object yields an empty
// QJsonObject, so a bad fixture reads as an empty record.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// POSIX TZ notation puts this zone eight hours east of UTC; 1440950400 is 2015-08-30 16:00 UTC,
// which is 2015.08.31 00:00 here.
constexpr const char* kChina = "CST-8";

} // namespace

TEST(DiscussionRecords, TopicPeriodTexts) {
    support::LocalZone zone(kChina);
    struct Case {
        const char* json;
        QString start;
        QString end;
        QString period;
    };
    // Zero, or the string "0", means no bound for a Topic. The third case has both bounds on one
    // day (00:00 and 11:00) and still expects the unbounded period. Non-numeric values such as
    // null or an array give empty strings.
    const std::vector<Case> cases = {
        {R"({"start_time":0,"end_time":0})", "不限", "不限", "时间不限"},
        {R"({"start_time":"0","end_time":1440950400})", "不限", "2015.08.31", "不限 ~ 2015.08.31"},
        {R"({"start_time":1440950400,"end_time":1440990000})", "2015.08.31", "2015.08.31",
         "时间不限"},
        {R"({"start_time":null,"end_time":[1]})", "", "", "时间不限"},
    };
    for (const auto& c : cases) {
        const Topic topic = Topic::modelWithDic(json(c.json));
        EXPECT_EQ(topic.start_time, c.start) << c.json;
        EXPECT_EQ(topic.end_time, c.end) << c.json;
        EXPECT_EQ(topic.timeToShow(), c.period) << c.json;
    }
}

TEST(DiscussionRecords, GroupDaysAndCountersFromAnyShape) {
    support::LocalZone zone(kChina);
    // Unlike Topic, a group formats a zero start as the epoch date, which is 1970.01.01 in UTC+8.
    // Numeric strings parse as numbers, a null counter falls back to 0, and the unknown "extra"
    // key is ignored.
    const auto group = DiscussionGroup::modelWithDic(json(
        R"({"bid":"7","subject":"新品试用","start_time":0,"end_time":"1440950400","replying":2,
            "replied":"3","asking":null,"extra":{"x":1}})"));
    EXPECT_EQ(group.bid, 7);
    EXPECT_EQ(group.subject, QStringLiteral("新品试用"));
    EXPECT_EQ(group.start_time, QStringLiteral("1970.01.01"));
    EXPECT_EQ(group.end_time, QStringLiteral("2015.08.31"));
    EXPECT_EQ(group.replying, 2);
    EXPECT_EQ(group.replied, 3);
    EXPECT_EQ(group.asking, 0);
}

TEST(DiscussionRecords, FollowUpQuestionKeepsTopicAndItsTime) {
    support::LocalZone zone(kChina);
    // The follow-up question embeds the topic fields, so zero bounds yield the unbounded period.
    // 1400000000 is 2014-05-13 16:53:20 UTC, shown as 05-14 00:53:20 in UTC+8.
    const auto ask = AskingFurtherInforModel::modelWithDic(
        json(R"({"tid":5,"subject":"口味","start_time":0,"end_time":0,"pid":"31","parent_id":30,
                 "creator_name":"主持人","avatar":"a.jpg","content":"为什么?",
                 "created_time":1400000000})"));
    EXPECT_EQ(ask.tid, 5);
    EXPECT_EQ(ask.timeToShow(), QStringLiteral("时间不限"));
    EXPECT_EQ(ask.pid, 31);
    EXPECT_EQ(ask.parent_id, 30);
    EXPECT_EQ(ask.created_time, QStringLiteral("05-14 00:53:20"));
}

TEST(DiscussionRecords, VoteFromPollOrNoVoteForOddShapes) {
    struct Case {
        const char* json;
        int type;
        size_t options;
        int maxNum;
        bool shows;
    };
    // Only the first case has an array "poll" whose first element is an object with an array
    // "option". There the non-object "junk" option is dropped and string numbers parse. In these
    // cases a vote shows only with has_ps 1 and at least one parsed option; has_ps 2 hides even a
    // valid poll.
    const std::vector<Case> cases = {
        {R"({"has_ps":1,"poll":[{"type":2,"count":"9","poll_id":4,"title":"t",
             "settings":{"max_num":"3","min_num":0},
             "option":[{"oid":1,"txt":"a"},{"oid":2,"txt":"b"},"junk"]}]})",
         2, 2, 3, true},
        {R"({"has_ps":1})", 0, 0, 0, false},
        {R"({"has_ps":1,"poll":[]})", 0, 0, 0, false},
        {R"({"has_ps":1,"poll":{"type":1}})", 0, 0, 0, false},
        {R"({"has_ps":1,"poll":null})", 0, 0, 0, false},
        {R"({"has_ps":1,"poll":["x"]})", 0, 0, 0, false},
        {R"({"has_ps":1,"poll":[{"type":1,"option":{"oid":1}}]})", 1, 0, 0, false},
        {R"({"has_ps":2,"poll":[{"type":1,"option":[{"oid":1}]}]})", 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        const auto header = VoteHeaderModel::modelWithDic(json(c.json));
        EXPECT_EQ(header.type, c.type) << c.json;
        EXPECT_EQ(header.voteOptions.size(), c.options) << c.json;
        EXPECT_EQ(header.max_num, c.maxNum) << c.json;
        EXPECT_EQ(header.showsVote(), c.shows) << c.json;
    }
}

TEST(DiscussionRecords, VoteTitleNamesKindAndBounds) {
    struct Case {
        int type;
        int min;
        int max;
        std::optional<QString> text;
    };
    // Type 1 ignores the bounds. For type 2, equal positive bounds ask for an exact count, and a
    // lone positive min or max names that limit. No bounds, both bounds differing, or a negative
    // min give the bare multi-choice suffix. Any other type yields no title.
    const std::vector<Case> cases = {
        {1, 2, 5, "题(单选)"},
        {2, 2, 2, "题(多选,请选择2个选项)"},
        {2, 0, 0, "题(多选)"},
        {2, 1, 0, "题(多选,最少选择1个选项)"},
        {2, 0, 3, "题(多选,最多选择3个选项)"},
        {2, 1, 3, "题(多选)"},
        {2, -1, 3, "题(多选)"},
        {3, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        VoteHeaderModel header;
        header.voteTitle = QStringLiteral("题");
        header.type = c.type;
        header.min_num = c.min;
        header.max_num = c.max;
        EXPECT_EQ(header.voteTitleToShow(), c.text) << c.type << " " << c.min << " " << c.max;
    }
}

TEST(DiscussionRecords, OptionsCarryEarlierChoiceAndRules) {
    // The "other" text is appended in full-width parentheses only when the option is checked and
    // the text is non-empty. Settings flags and votes accept numbers or numeric strings. A numeric
    // response_format min becomes the string "3".
    const auto header = VoteHeaderModel::modelWithDic(json(
        R"({"poll":[{"type":2,"option":[
              {"oid":1,"txt":"其他","checked":1,"other":"自带","votes":"3",
               "settings":{"other":"1","exclusive":0}},
              {"oid":2,"txt":"都不要","checked":0,"other":"x","settings":{"exclusive":1}},
              {"oid":3,"txt":"空","checked":1,"other":""}]}],
            "response_format":{"preg":4,"min":3,"max":""}})"));
    ASSERT_EQ(header.voteOptions.size(), 3u);
    EXPECT_EQ(header.voteOptions[0].txtToShow(), QStringLiteral("其他（自带）"));
    EXPECT_EQ(header.voteOptions[0].hasOther, 1);
    EXPECT_DOUBLE_EQ(header.voteOptions[0].votes, 3);
    EXPECT_EQ(header.voteOptions[1].txtToShow(), QStringLiteral("都不要"));
    EXPECT_EQ(header.voteOptions[1].exclusive, 1);
    EXPECT_EQ(header.voteOptions[2].txtToShow(), QStringLiteral("空"));
    EXPECT_EQ(header.response_format.pregStr, QStringLiteral("正确的手机号"));
    EXPECT_EQ(header.response_format.min, QStringLiteral("3"));
    EXPECT_EQ(header.response_format.max, QStringLiteral(""));
    // A zero preg code has no description, so pregStr stays a null QString rather than an empty
    // one.
    EXPECT_TRUE(PregModel::modelWithDic(json(R"({"preg":0})")).pregStr.isNull());
}

TEST(DiscussionRecords, RepliesFromFullNullWrongAndEmptyShapes) {
    // UTC keeps a zero timestamp at exactly 1970-01-01 00:00:00.
    support::LocalZone zone("UTC0");
    Topic topic;
    topic.tid = 12;
    struct Case {
        const char* json;
        size_t photos;
        size_t videos;
        size_t comments;
        QString time;
    };
    // A null or missing created_time gives an empty string. Each media or comment list must be an
    // array, and only its object elements are kept, so the last case keeps one comment out of
    // three.
    const std::vector<Case> cases = {
        {R"({"pid":1,"is_img":1,"created_time":0,
             "img":[{"filename":"a.jpg","aid":"1"},{"filename":"b.jpg"}],
             "video":[{"filename":"v.mp4","snapshot":"v.jpg"}],
             "comment":[{"pid":2,"content":"c1"},{"pid":3,"content":"c2"},{"pid":4}]})",
         2, 1, 3, "1970-01-01 00:00:00"},
        {R"({"pid":1,"img":null,"video":null,"comment":null,"created_time":null})", 0, 0, 0, ""},
        {R"({"pid":1,"img":"a.jpg","video":{"filename":"v"},"comment":"x"})", 0, 0, 0, ""},
        {R"({"pid":1,"img":[],"video":[],"comment":[]})", 0, 0, 0, ""},
        {R"({"pid":1,"img":["a.jpg",null],"comment":[1,"x",{"pid":2}]})", 0, 0, 1, ""},
    };
    for (const auto& c : cases) {
        const auto reply = ReplyModel::modelWithDic(json(c.json), QStringLiteral("7"), topic);
        EXPECT_EQ(reply.imgsArryM.size(), c.photos) << c.json;
        EXPECT_EQ(reply.videosArryM.size(), c.videos) << c.json;
        EXPECT_EQ(reply.commentsArryM.size(), c.comments) << c.json;
        EXPECT_EQ(reply.created_time, c.time) << c.json;
        // Every parsed comment inherits the bbs id and topic passed to ReplyModel::modelWithDic.
        for (const auto& comment : reply.commentsArryM) {
            EXPECT_EQ(comment.commentModel().bbsId, QStringLiteral("7"));
            EXPECT_EQ(comment.commentModel().topic().tid, 12);
        }
    }
}

TEST(DiscussionRecords, ReplyCopyDropsCommentsOnly) {
    const auto reply = ReplyModel::modelWithDic(
        json(R"({"pid":9,"content":"hi","img":[{"filename":"a.jpg"}],"comment":[{"pid":10}]})"),
        QStringLiteral("7"), Topic());
    // copy() clears only the comments; the source keeps its own, and the other fields and images
    // carry over.
    const ReplyModel copy = reply.copy();
    EXPECT_TRUE(copy.commentsArryM.empty());
    EXPECT_EQ(reply.commentsArryM.size(), 1u);
    EXPECT_EQ(copy.pid, 9);
    EXPECT_EQ(copy.content, QStringLiteral("hi"));
    EXPECT_EQ(copy.imgsArryM.size(), 1u);
}
