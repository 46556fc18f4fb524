#pragma once

#include <QString>

// The member's personal invitation link on the web site: "app/invite?u=" with the stored "uid",
// built anew at each use. Without a stored "uid" the value is empty.
namespace InvitationLink {
QString forStoredMember();
}
