/*
 * Reads a topic detail JSON object into the model. Top-level fields come first; the vote is then
 * read from the first element of "poll" when that element is an object, with its option objects
 * turned into VoteModels in array order and its count bounds read from "settings". voteTitleToShow
 * appends the vote's kind and bounds to its title.
 */
#include "community/VoteHeaderModel.h"

VoteHeaderModel VoteHeaderModel::modelWithDic(const QJsonObject& dic) {
    VoteHeaderModel header;
    header.initWithDic(dic);
    return header;
}

void VoteHeaderModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("bid"), bid);
    fill(dic, QStringLiteral("subject"), subject);
    fill(dic, QStringLiteral("introduction"), introduction);
    fill(dic, QStringLiteral("start_time"), start_time);
    fill(dic, QStringLiteral("end_time"), end_time);
    fill(dic, QStringLiteral("title"), title);
    fill(dic, QStringLiteral("has_ps"), has_ps);
    fill(dic, QStringLiteral("show_only_me"), show_only_me);
    fill(dic, QStringLiteral("visible_replied"), visible_replied);
    fill(dic, QStringLiteral("finish"), finish);
    fill(dic, QStringLiteral("poll"), poll);
    // Only the first element is read; a non-object first element leaves every vote field
    // untouched.
    if (!poll.isEmpty() && poll.first().isObject()) {
        const QJsonObject vote = poll.first().toObject();
        fill(vote, QStringLiteral("type"), type);
        fill(vote, QStringLiteral("count"), count);
        fill(vote, QStringLiteral("is_reply"), is_reply);
        fill(vote, QStringLiteral("title"), voteTitle);
        fill(vote, QStringLiteral("poll_id"), poll_id);
        const QJsonValue options = vote.value(QStringLiteral("option"));
        if (options.isArray())
            for (const QJsonValue& option : options.toArray())
                if (option.isObject())
                    voteOptions.push_back(VoteModel::modelWithDic(option.toObject()));
        // toObject on a missing or non-object "settings" yields an empty QJsonObject, so the
        // lookups below run against an empty map.
        const QJsonObject settings = vote.value(QStringLiteral("settings")).toObject();
        fill(settings, QStringLiteral("max_num"), max_num);
        fill(settings, QStringLiteral("min_num"), min_num);
    }
    // response_format is replaced only when the key holds an object; otherwise it keeps its
    // current value.
    const QJsonValue rule = dic.value(QStringLiteral("response_format"));
    if (rule.isObject())
        response_format = PregModel::modelWithDic(rule.toObject());
}

std::optional<QString> VoteHeaderModel::voteTitleToShow() const {
    if (type == SingleChoice)
        return QStringLiteral("%1(单选)").arg(voteTitle);
    if (type != MultipleChoice)
        return std::nullopt;
    // Example: max 3 and min 3 gives the exact-count form; max 0 and min 2 gives the lower-bound
    // form; max 4 and min 0 gives the upper-bound form; max 3 and min 1, or both 0, gives the
    // plain multiple-choice suffix.
    const int max = max_num;
    const int min = min_num;
    if (max == min && max != 0)
        return QStringLiteral("%1(多选,请选择%2个选项)").arg(voteTitle, QString::number(max));
    if (max == 0 && min >= 1)
        return QStringLiteral("%1(多选,最少选择%2个选项)").arg(voteTitle, QString::number(min));
    if (max >= 1 && min == 0)
        return QStringLiteral("%1(多选,最多选择%2个选项)").arg(voteTitle, QString::number(max));
    return QStringLiteral("%1(多选)").arg(voteTitle);
}
