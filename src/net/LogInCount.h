#pragma once

#include <QtGlobal>

// Which log-in the requests of the moment go out under: a count that every end of a log-in
// advances (BaseViewController::forgetLogin, which every way out of a log-in calls). A log-in
// starts only where none is, so two log-ins never share a count. The send call keeps the count
// of each request that carries the stored token; a reply that comes after that log-in ended is
// no reply to its owner (PMHttpTool::send).
namespace LogInCount {

quint64 current();
// The member's log-in has ended: every request sent under it is stale from now on.
void ended();

} // namespace LogInCount
