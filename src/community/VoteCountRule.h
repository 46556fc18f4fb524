#pragma once

#include <QString>
#include <optional>

// The count rule a vote applies before it is cast: with `chosen` options of a vote of `type`
// and bounds `min`, `max` (0: no bound of its own), either the vote goes, or the member is told
// why not, or (an unknown type, a negative bound, several options of a single choice) nothing
// happens.
struct VoteCountRule {
    enum class Outcome { Vote, Tell, Nothing };
    Outcome outcome = Outcome::Nothing;
    QString message; // with Tell

    static VoteCountRule check(int type, int min, int max, int chosen);
};
