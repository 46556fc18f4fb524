#pragma once

// The double-tap rule of every screen: a control whose tap starts a request takes no further
// tap until that request, and every request it chains, has an outcome. The screen keeps one
// guard per such control (or per group of controls that start the same request) and asks
// `begin` first in the tap's action, returning when it answers false.
//
// The send road ends the guard: hand it to `PMHttpTool` with the screen that owns it, and the
// tool keeps it busy until the request has an outcome (any reply, log-in failure, transport
// failure, nothing sealed) and ends it before that outcome's block runs. A block that chains a
// further request hands the same guard on, so the guard spans the chain. The screen itself
// calls `end` only on the paths that send nothing, and where a request leaves the road (a
// screen's own sealed post).
//
//     if (!saveTap_.begin())
//         return;
//     PMHttpTool::postWithUrl({this, saveTap_}, root, params, ...);
class TapGuard {
public:
    // Whether a tap may start its request now; from then on the guard is busy.
    bool begin() {
        if (busy_)
            return false;
        busy_ = true;
        return true;
    }
    // Busy from now on, whether or not it was: a request sent under the guard.
    void hold() { busy_ = true; }
    void end() { busy_ = false; }
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};
