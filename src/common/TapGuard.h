#pragma once

// The double-tap rule of every screen: a control whose tap starts a request takes no further
// tap until that request has an outcome. The screen keeps one guard per such control (or per
// group of controls that start the same request), asks `begin` first in the tap's action and
// returns when it answers false, and calls `end` on every outcome of the request (reply of any
// code, log-in failure, transport failure) and on every path that sends nothing.
//
//     if (!saveTap_.begin())
//         return;
//     PMHttpTool::postWithUrl(this, root, params,
//                             [this](const ServerReply& r) { saveTap_.end(); ... }, ...);
class TapGuard {
public:
    // Whether a tap may start its request now; from then on the guard is busy.
    bool begin() {
        if (busy_)
            return false;
        busy_ = true;
        return true;
    }
    void end() { busy_ = false; }
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};
