/*
 * Decides whether a vote with a given count may be cast. A count under 1 is always told. A single
 * choice votes only with exactly one option. A multiple choice is checked against equal bounds,
 * both bounds, a lower bound alone or an upper bound alone.
 */
#include "community/VoteCountRule.h"

#include "community/VoteHeaderModel.h"

namespace {

VoteCountRule vote() {
    return {VoteCountRule::Outcome::Vote, {}};
}

VoteCountRule tell(const QString& message) {
    return {VoteCountRule::Outcome::Tell, message};
}

} // namespace

VoteCountRule VoteCountRule::check(int type, int min, int max, int chosen) {
    if (chosen < 1)
        return tell(QStringLiteral("请至少选择一个选项"));
    // Several options in a single choice fall through to Outcome::Nothing, the default.
    if (type == VoteHeaderModel::SingleChoice)
        return chosen == 1 ? vote() : VoteCountRule{};
    if (type != VoteHeaderModel::MultipleChoice)
        return {};
    // With min = max = 3, a count of 2 is told to choose 3. With both bounds 0, any count from 1
    // up votes.
    if (max == min) {
        if (max == 0 || chosen == max)
            return vote();
        if (max > 0)
            return tell(QStringLiteral("请选择%1个选项").arg(max));
        return {};
    }
    // With min 2 and max 4, a count of 5 is told the range.
    if (min >= 1 && max >= 1) {
        if (chosen < min || chosen > max)
            return tell(QStringLiteral("请最少选择%1个，最多选择%2个选项").arg(min).arg(max));
        return vote();
    }
    if (max == 0 && min >= 1)
        return chosen < min ? tell(QStringLiteral("请最少选择%1个选项").arg(min)) : vote();
    if (min == 0 && max >= 1)
        return chosen > max ? tell(QStringLiteral("请最多选择%1个选项").arg(max)) : vote();
    // A negative bound, or a pairing none of the branches above takes, does nothing.
    return {};
}
