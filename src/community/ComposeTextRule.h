#pragma once

#include "community/PregModel.h"

#include <QString>
#include <optional>

// The check of a post's text against the topic's answer rule before it is sent: first the
// pattern (preg 1 to 7), then the bounds (a length for preg 0 with a bound given, a value for
// preg 1 and 2). Answers the message of the first rule the text breaks, nothing when it passes
// or there is no rule.
namespace ComposeTextRule {

std::optional<QString> check(const QString& text, const std::optional<PregModel>& rule);

} // namespace ComposeTextRule
