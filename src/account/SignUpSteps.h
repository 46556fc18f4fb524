#pragma once

#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "platform/ui/Geometry.h"

#include <QString>

class QJsonValue;
namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

// What the sign-up and password-reset screens share.
namespace SignUpSteps {

// The red step button ("下一步", "完成注册"): corner radius 5 with clipping, a light-grey
// border of 0.5, a white title (light grey when disabled), red background (clear when
// disabled).
ui::Button* makeStepButton(const ui::Rect& frame, const QString& title);

// "sendCode" for the number as typed and the method ("signup" or "forget").
RequestParams sendCode(const QString& mobile, const QString& method);

// After a "sendCode" reply with code 1: the number and the code the server sent go to the
// sign-up record. The code is kept in memory only: never in the settings file or a log line.
void keepSentCode(const ServerReply& reply, const QString& mobile);

// A new sign-up or reset chain carries nothing of an earlier one: the record's number, code,
// nickname and picture are cleared.
void startNewChain();

// Whether a "sendCode" / "sendEmailCode" reply sent a code: code 1 with a code. A success
// without one is a refusal: no step could ever match it.
bool sentCode(const ServerReply& reply);

// Ends a chain that nothing presented (it stands on the start page's own stack): a new tab
// shell becomes the window's root through a 0.5-s flip from `from`.
void showTabShellAsRoot(ui::View* from);

// Closes a finished chain: the presented navigation that holds `screen` is dismissed; when
// nothing presented it, the tab shell becomes the root.
void closeChain(ui::ViewController* screen);

} // namespace SignUpSteps
