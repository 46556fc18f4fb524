#pragma once

#include "net/PMHttpTool.h"

#include <QString>
#include <functional>
#include <optional>

// The profile form's save: the checks on the answers held in RegisterManager, "updateBasic"
// with the answers as the server's codes, and, for a form opened on the way to a
// questionnaire, "createSurveySource" for the questionnaire the member chose. Both requests go
// by the plain endpoint under the owner's guard, which ends on every outcome; the owner is told
// the outcome and shows it.
class ProfileSave {
public:
    // The message that stops the save, or none when the answers may be sent.
    static std::optional<QString> check();

    struct Saved {
        bool accepted = false;
        QString text;           // the server's text ("恭喜" on acceptance, else the refusal)
        bool loginLost = false; // code -1
    };
    static void send(PMHttpTool::Owner owner, std::function<void(const Saved&)> done);

    // "createSurveySource" for the stored questionnaire: told the questionnaire's page key
    // ("my_uid", forgotten once used) when the server prepared it, none when it refused or
    // the log-in is lost (that shows nothing); a failure on the way is the owner's alert alone.
    static void prepareQuestionnaire(PMHttpTool::Owner owner,
                                     std::function<void(std::optional<QString> myUid)> done);
};
