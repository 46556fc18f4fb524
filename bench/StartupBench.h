#pragma once

#include <functional>
#include <string>
#include <vector>

// Cold starts of programs to a painted frame, run in turn so that each sees the same machine
// state. A program under measurement writes a line on its standard output once the frame is on
// the screen ("first frame" for its first, "ready" for its ready screen), then exits; its
// tear-down is not timed.
struct StartupProgram {
    std::string path;
    std::vector<std::string> arguments;
    // Set in the program's environment on top of the bench's own; an empty value removes the
    // variable.
    std::vector<std::pair<std::string, std::string>> environment;
    // Runs before every start, outside the time measured (puts stored state back, say).
    std::function<void()> prepare;
    // The line that ends the time measured.
    std::string until = "first frame";
};

struct StartupFigures {
    double ms = 0;      // median wall time from spawn to the line that ends the start
    double peakMiB = 0; // median peak resident size over the whole run
};

// One figure per program, in the order given; nothing when a run did not report its frame or
// did not exit cleanly.
std::vector<StartupFigures> measureStartups(const std::vector<StartupProgram>& programs, int runs);
