#pragma once

// The double-tap rule of every screen: a control whose tap starts a request takes no further
// tap until that request, and every request it chains, has an outcome. The screen keeps one
// guard per such control (or per group of controls that start the same request) and asks
// `begin` first in the tap's action, returning when it answers false.
//
// The send road ends the guard: hand it to `PMHttpTool::send` with the screen that owns it, and
// the tool keeps it busy until the request has an outcome (any reply, log-in failure, transport
// failure, nothing sealed) and ends it before that outcome's block runs; a second send under
// the guard meanwhile is not sent. A block that chains a further request hands the same guard
// on, so the guard spans the chain. A path that sends nothing makes its checks before the guard
// is taken (asking `busy` first, so no such path leaves the control dead); work off the road (a
// pick, an upload, a platform's log-in) is a step under the guard (PMHttpTool::offRoad), ended
// at its outcome as the road ends it. Only the road ends a guard: no screen can.
//
//     if (saveTap_.busy())
//         return;
//     if (name.isEmpty())
//         return showAlert("提示", "请输入昵称");
//     PMHttpTool::send({this, saveTap_}, PMHttpTool::Road::Overlay, params, {...});
class TapGuard {
public:
    // Whether a tap may start its request now; from then on the guard is busy.
    bool begin() {
        if (busy_)
            return false;
        busy_ = true;
        return true;
    }
    // Busy from now on, whether or not it was: a screen that closes after a success.
    void hold() { busy_ = true; }
    bool busy() const { return busy_; }
    // A request sent under this guard, or a step off the road (PMHttpTool::offRoad), has no
    // outcome yet. A guard held after its outcome (a screen closing after a success) is busy
    // but no longer sending.
    bool sending() const { return sending_; }

private:
    friend class PMHttpTool;
    // The outcome of the guard's request or step has come (the send call and PMHttpTool::offRoad).
    void end() {
        busy_ = false;
        sending_ = false;
    }
    // The send road's claim: false while a request under this guard is under way (the second
    // one is not sent); otherwise busy and sending until the tool ends the guard.
    bool claimForSend() {
        if (sending_)
            return false;
        busy_ = sending_ = true;
        return true;
    }

    bool busy_ = false;
    bool sending_ = false;
};
