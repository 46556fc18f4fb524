#pragma once

#include <functional>

namespace ns {

// Work that a start puts off until its first frame, so the member sees the first screen sooner:
// nothing of it runs while the screen is built. While held, work given to afterShown() queues
// up; shown() runs the queue in the order it was given as the first frame is painted, before
// its pixels, so the frame shows what the work did (the replies that are in by then: blocks
// already given to Dispatch::main run first). When nothing is held, afterShown() runs the work
// at once. Main thread only.
class FirstFrame {
public:
    // Holds afterShown() work from now on, and puts the serial worker's when-free blocks (the
    // pictures the first screen names) ahead of its ordered ones until the release. A start that
    // shows no frame (a window that is never exposed) lets the work go after kLatestMs all the
    // same.
    static void hold();
    // The first frame is about to be painted: runs the blocks waiting for the main thread, the
    // observer, then the held work.
    static void shown();
    static void afterShown(std::function<void()> work);
    // Runs `observer` once, at the first frame, before the held work (the start-up measurement
    // ends there; it may drop the held work with reset()). Replaces an observer given before.
    static void whenShown(std::function<void()> observer);
    static bool isHeld();
    // Drops the hold, the work held and the observer (a fresh process, for tests).
    static void reset();

    static constexpr int kLatestMs = 1000;
};

} // namespace ns
