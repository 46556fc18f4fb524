#pragma once

#include "common/records/BaseModel.h"
#include "community/PregModel.h"
#include "community/VoteModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// A topic's detail ("getTopicDetail") with its optional vote, read from the first element of
// "poll". A "poll" that is missing, empty or not an array of objects means no vote.
class VoteHeaderModel : public BaseModel {
public:
    static VoteHeaderModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    static constexpr int SingleChoice = 1;
    static constexpr int MultipleChoice = 2;

    // Whether the header shows a vote: the topic carries one and it has options.
    bool showsVote() const { return has_ps == 1 && !voteOptions.empty(); }
    // The vote's title with its kind and bounds, e.g. "title(多选,最多选择3个选项)"; nothing
    // for a type other than single or multiple choice.
    std::optional<QString> voteTitleToShow() const;

    int bid = 0;
    QString subject;
    QString introduction; // an HTML document
    QString start_time;
    QString end_time;
    QString title;
    int has_ps = 0;
    int show_only_me = 0;
    int visible_replied = 0;
    int finish = 0; // 1: the results show in place of the options
    QJsonArray poll;
    int type = 0;
    int count = 0;
    int is_reply = 0; // 1: the vote goes with a comment through the composer
    QString voteTitle;
    int poll_id = 0;
    std::vector<VoteModel> voteOptions;
    int max_num = 0;
    int min_num = 0;
    PregModel response_format;
};
