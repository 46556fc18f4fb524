#pragma once

#include <string>

// Cold start of a program to its first shown window, run side by side with a baseline.
struct StartupFigures {
    double programMs = 0;
    double baselineMs = 0;
    double programPeakMiB = 0;
    double baselinePeakMiB = 0;
    bool ok = false;
};

StartupFigures measureStartup(const std::string& program, const std::string& baseline, int runs);
