#include "StartupBench.h"

#include <algorithm>
#include <chrono>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

Run runOnce(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    Run run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

StartupFigures measureStartup(const std::string& program, const std::string& baseline, int runs) {
    std::vector<double> programMs, baselineMs, programPeak, baselinePeak;
    runOnce(program); // warm the file cache for both
    runOnce(baseline);
    StartupFigures figures;
    figures.ok = true;
    for (int i = 0; i < runs; ++i) {
        const Run p = runOnce(program);
        const Run b = runOnce(baseline);
        figures.ok = figures.ok && p.ok && b.ok;
        programMs.push_back(p.ms);
        baselineMs.push_back(b.ms);
        programPeak.push_back(p.peakMiB);
        baselinePeak.push_back(b.peakMiB);
    }
    figures.programMs = median(programMs);
    figures.baselineMs = median(baselineMs);
    figures.programPeakMiB = median(programPeak);
    figures.baselinePeakMiB = median(baselinePeak);
    return figures;
}
