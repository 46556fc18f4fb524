#pragma once

#include <functional>

namespace ns {

// Work that a start puts off until its first frame is on the screen, so the member sees the
// first screen sooner: requests (and the libraries they load) wait for it. While held, work
// given to afterShown() queues up; on the turn of the event loop after shown(), the queue runs
// in the order it was given. When nothing is held, afterShown() runs the work at once.
// Main thread only.
class FirstFrame {
public:
    // Holds afterShown() work from now on. A start that shows no frame (a window that is never
    // exposed) lets the work go after kLatestMs all the same.
    static void hold();
    // The first frame is on the screen: releases the held work on the next turn.
    static void shown();
    static void afterShown(std::function<void()> work);
    // Runs `observer` once, at the first frame, before any held work is released (the start-up
    // measurement ends there): what it puts on the event loop's next turn runs before the held
    // work. Replaces an observer given before.
    static void whenShown(std::function<void()> observer);
    static bool isHeld();
    // Drops the hold, the work held and the observer (a fresh process, for tests).
    static void reset();

    static constexpr int kLatestMs = 1000;
};

} // namespace ns
