#pragma once

#include <functional>
#include <string>
#include <vector>

// Cold starts of programs to a painted frame, run in turn so that each sees the same machine
// state. A program under measurement writes a line on its standard output once the frame is on
// the screen ("first frame" for its first, "ready" for its ready screen), then exits; its
// tear-down is not timed.
struct StartupProgram {
    std::string name; // the start, as the bench's lines name it
    std::string path;
    std::vector<std::string> arguments;
    // Set in the program's environment on top of the bench's own; an empty value removes the
    // variable.
    std::vector<std::pair<std::string, std::string>> environment;
    // Runs before every start, outside the time measured (puts stored state back, say).
    std::function<void()> prepare;
    // The line that ends the time measured.
    std::string until = "first frame";
    // A line the program writes on the way to `until` (its first frame on the way to its ready
    // screen), timed in the same run; empty when there is none.
    std::string onTheWay = {};
};

struct StartupFigures {
    double ms = 0;    // median wall time from spawn to the line that ends the start
    double minMs = 0; // the fastest and the slowest of the runs
    double maxMs = 0;
    double peakMiB = 0; // median peak resident size over the whole run
    // Median processor time (user and system, all threads) over the whole run, tear-down
    // included: what the start costs, whatever else the machine runs.
    double cpuMs = 0;
    // Every run's wall time, in the order run: the programs' runs interleave, so the i-th of
    // two programs ran side by side.
    std::vector<double> runMs;
    // The median, over the runs, of the time from the `onTheWay` line to the `until` line of
    // the same run (never below zero).
    double afterOnTheWayMs = 0;
    // Medians of what the program said of itself before its first frame ("libraries",
    // "main wait ms"; 0 when it said nothing): the shared objects loaded and how long its main
    // thread had waited for a core.
    double libraries = 0;
    double mainWaitMs = 0;
};

// One figure per program, in the order given; nothing when a run did not report its frame or
// did not exit cleanly (the run and why are written on standard error).
std::vector<StartupFigures> measureStartups(const std::vector<StartupProgram>& programs, int runs);

// The median, smallest and largest of `a`'s runs over `b`'s run beside it.
struct RunRatios {
    double median = 0;
    double min = 0;
    double max = 0;
};
RunRatios pairedRatios(const StartupFigures& a, const StartupFigures& b);

// The number of runs of each start: POLLMINT_BENCH_RUNS when set to a positive number, else
// `fallback`.
int startupRuns(int fallback);
