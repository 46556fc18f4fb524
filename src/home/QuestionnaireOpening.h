#pragma once

#include "home/QuestionnaireModel.h"
#include "net/PMHttpTool.h"

#include <functional>

// Opening a mobile questionnaire from the questionnaire tab: remembers which questionnaire the
// member chose (the profile form titles its page with its name), checks the profile
// ("isBasic") and, for a complete one, has the server prepare the questionnaire
// ("createSurveySource"). Both requests go by the plain endpoint under the owner's guard, which
// spans the chain and ends on every outcome; a transport failure shows the owner's error notice.
// The owner is told the outcome and shows it.
class QuestionnaireOpening {
public:
    enum class Outcome {
        Opened,            // the server prepared it: its web page may open
        ProfileIncomplete, // the check says the profile lacks something
        CheckUnanswered,   // the check was accepted but carried no answer
        NotOpened,         // refused or failed on the way: nothing to show beyond the notice
    };
    using Done = std::function<void(Outcome)>;

    static void start(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire, Done done);

private:
    static void prepare(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire,
                        Done done);
};
