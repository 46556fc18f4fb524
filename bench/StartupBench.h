#pragma once

#include <functional>
#include <string>
#include <vector>

// Cold starts of programs to their first shown window, run in turn so that each sees the same
// machine state.
struct StartupProgram {
    std::string path;
    std::vector<std::string> arguments;
    // Set in the program's environment on top of the bench's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Runs before every start, outside the time measured (puts stored state back, say).
    std::function<void()> prepare;
};

struct StartupFigures {
    double ms = 0;      // median wall time from spawn to exit
    double peakMiB = 0; // median peak resident size
};

// One figure per program, in the order given; nothing when a run did not exit cleanly.
std::vector<StartupFigures> measureStartups(const std::vector<StartupProgram>& programs, int runs);
