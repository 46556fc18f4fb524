#include "StartupBench.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

// The bench's environment with the program's own settings laid over it.
std::vector<std::string> environmentOf(const StartupProgram& program) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::string name(*entry, equals ? size_t(equals - *entry) : std::strlen(*entry));
        const bool replaced = std::any_of(program.environment.begin(), program.environment.end(),
                                          [&](const auto& pair) { return pair.first == name; });
        if (!replaced)
            out.emplace_back(*entry);
    }
    for (const auto& [name, value] : program.environment)
        out.push_back(name + '=' + value);
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

Run runOnce(const StartupProgram& program) {
    if (program.prepare)
        program.prepare();
    std::vector<std::string> arguments = {program.path};
    arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
    std::vector<std::string> environment = environmentOf(program);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    Run run;
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

std::vector<StartupFigures> measureStartups(const std::vector<StartupProgram>& programs, int runs) {
    for (const auto& program : programs) // warms the file cache for every one
        runOnce(program);
    std::vector<std::vector<double>> ms(programs.size()), peak(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const Run run = runOnce(programs[p]);
            if (!run.ok)
                return {};
            ms[p].push_back(run.ms);
            peak[p].push_back(run.peakMiB);
        }
    }
    std::vector<StartupFigures> figures;
    for (size_t p = 0; p < programs.size(); ++p)
        figures.push_back({median(ms[p]), median(peak[p])});
    return figures;
}
