#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BaseViewController;
struct ServerReply;

// How every road that logs a member in ends: the password log-in, a platform account on the
// log-in screen or on the start page, the sign-up and the password reset. Each road checks its
// own reply and runs its own steps; `complete` then leaves the same member whichever road it
// was: the account keys of the log-in reply, the member's summary from "myHome" (balance,
// counters, avatar, nickname, public id) and the road's screens closed.
namespace MemberLogIn {

struct Road {
    // What "LoginRecord" holds: "loginPhoneNum", "loginEmail" or "loginBySNS".
    QString loginRecord{};
    // The road's own steps between the stored log-in and the summary (the platform picture's
    // adoption, the sign-up's nickname step). They call `next` to go on; a step that stops the
    // road never calls it and the member stays logged in. None: straight on.
    std::function<void(std::function<void()> next)> meanwhile{};
    // When the road's screens close: before the summary is asked for (its reply is stored
    // behind the closed screens), or only once it is stored (the platform log-ins, which stay
    // on their screen when it fails).
    enum class Close { BeforeSummary, AfterSummary };
    Close closes = Close::BeforeSummary;
    std::function<void()> close{};
    // "警告" with the text; `code` -1 tags it 299 (its button pops to the first screen).
    std::function<void(const QString& text, std::optional<int> code)> warn{};
};

// Whether a log-in reply ("login", "snsCallback", "signup", "resetPassword") logs the member
// in: code 1 with data holding a token. A success without one is a refusal: nothing is stored.
bool logsIn(const ServerReply& reply);

// Completes the log-in that `data` (the accepted reply's "data") grants. The screen is held
// until the summary's reply: it is stored even after the screen closed.
void complete(const std::shared_ptr<BaseViewController>& screen, const QJsonObject& data,
              Road road);

// The keys of a "myHome" reply's "data": the avatar (an empty name removes it), the grade, the
// balance and the counters as numbers, and the public id and the nickname, each only when the
// reply gives one.
void storeSummary(const QJsonObject& data);

} // namespace MemberLogIn
