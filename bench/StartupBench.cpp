/*
 * Times cold starts of other programs: each start is spawned with posix_spawn, its standard output
 * is read through a pipe until a marker line, and wait4 supplies its processor time and peak
 * memory. runOnce performs one start and fills a Run, putting the reason in its failure text when
 * the start goes wrong. measureStartups first warms every program once, then runs the programs in
 * turn for each round and reduces each program's runs to medians. pairedRatios compares the i-th
 * runs of two programs, and startupRuns picks the run count.
 */
#include "StartupBench.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// One start's raw figures; the numbers count only when failure is empty.
struct Run {
    double ms = 0;
    double afterOnTheWayMs = 0;
    double peakMiB = 0;
    double cpuMs = 0;
    double libraries = 0;
    double mainWaitMs = 0;
    std::string failure; // empty when the run went as measured
};

// The value of the program's line "`name` <value>" said before its first frame; 0 without one.
double saidFigure(const std::string& said, const std::string& name) {
    // Walks the text line by line; a line matches only if it begins with the name and a space, and
    // atof reads the rest, so "libraries 42" gives 42.
    std::string::size_type line = 0;
    while (line < said.size()) {
        const std::string::size_type end = said.find('\n', line);
        if (said.compare(line, name.size() + 1, name + ' ') == 0)
            return std::atof(said.c_str() + line + name.size() + 1);
        // A last line without a newline is still tested before the loop stops.
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return 0;
}

// The bench's environment with the program's own settings laid over it.
std::vector<std::string> environmentOf(const StartupProgram& program) {
    std::vector<std::string> out;
    // A bench variable is dropped whenever the program lists its name, even with an empty value;
    // that is how an empty value removes it. An entry without '=' is named by its whole text.
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::string name(*entry, equals ? size_t(equals - *entry) : std::strlen(*entry));
        const bool replaced = std::any_of(program.environment.begin(), program.environment.end(),
                                          [&](const auto& pair) { return pair.first == name; });
        if (!replaced)
            out.emplace_back(*entry);
    }
    for (const auto& [name, value] : program.environment)
        if (!value.empty())
            out.push_back(name + '=' + value);
    return out;
}

// The pointers point into `texts`, so `texts` must outlive the result and must not grow. The
// trailing null ends the list, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

using Clock = std::chrono::steady_clock;

// Waits for the line `until` on `fd`, noting when the line `onTheWay` (if any) came first;
// false when the program closed its output before `until`.
bool readUntil(int fd, const std::string& until, const std::string& onTheWay,
               std::optional<Clock::time_point>& onTheWayAt, std::string& seen) {
    char buffer[256];
    for (;;) {
        // Reads interrupted by a signal are retried; end of output or an error ends the wait with
        // false.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        seen.append(buffer, size_t(n));
        // The whole text gathered so far is searched, so a line split across two reads is still
        // found. If `onTheWay` and `until` arrive in one read, both get nearly the same time.
        if (!onTheWay.empty() && !onTheWayAt && seen.find(onTheWay + '\n') != std::string::npos)
            onTheWayAt = Clock::now();
        if (seen.find(until + '\n') != std::string::npos)
            return true;
    }
}

Run runOnce(const StartupProgram& program) {
    // Runs before the clock starts, so its cost is not timed.
    if (program.prepare)
        program.prepare();
    std::vector<std::string> arguments = {program.path};
    arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
    std::vector<std::string> environment = environmentOf(program);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    int out[2];
    if (pipe(out) != 0)
        return {.failure = "no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output and both original ends are
    // closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    // The clock starts before the spawn, so the spawn's own cost is included.
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end; otherwise read would never see end of output and a
    // program that skips `until` would hang the bench.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {.failure = std::string("not started: ") + std::strerror(spawned)};
    }
    std::optional<Clock::time_point> onTheWayAt;
    std::string said;
    const bool framed = readUntil(out[0], program.until, program.onTheWay, onTheWayAt, said);
    const auto framedAt = Clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 waits for the exit, so cpuMs and peakMiB cover the tear-down that ms leaves out.
    if (wait4(pid, &status, 0, &usage) != pid)
        return {.failure = "not waited for"};
    Run run;
    run.ms = std::chrono::duration<double, std::milli>(framedAt - start).count();
    if (onTheWayAt)
        run.afterOnTheWayMs =
            std::chrono::duration<double, std::milli>(framedAt - *onTheWayAt).count();
    // ru_maxrss is taken as KiB: 204800 becomes 200 MiB.
    run.peakMiB = usage.ru_maxrss / 1024.0;
    // 1 s plus 500000 µs gives 1500 ms.
    const auto millis = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    run.cpuMs = millis(usage.ru_utime) + millis(usage.ru_stime);
    run.libraries = saidFigure(said, "libraries");
    run.mainWaitMs = saidFigure(said, "main wait ms");
    // A program that skipped the line on the way did not run as measured.
    if (!framed)
        run.failure = "no \"" + program.until + "\" line";
    else if (!program.onTheWay.empty() && !onTheWayAt)
        run.failure = "no \"" + program.onTheWay + "\" line before \"" + program.until + "\"";
    // Exit problems are added after any missing-line failure, separated by ", ".
    if (WIFSIGNALED(status))
        run.failure += (run.failure.empty() ? "" : ", ") + std::string("killed by signal ") +
                       std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        run.failure += (run.failure.empty() ? "" : ", ") + std::string("exit code ") +
                       std::to_string(WEXITSTATUS(status));
    return run;
}

// Takes the upper middle value for even counts, so {1,2,3,4} gives 3. Callers must pass at least
// one value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

std::vector<StartupFigures> measureStartups(const std::vector<StartupProgram>& programs, int runs) {
    // Warm-up results, failures included, are thrown away.
    for (const auto& program : programs) // warms the file cache for every one
        runOnce(program);
    std::vector<std::vector<double>> ms(programs.size()), peak(programs.size()),
        cpu(programs.size()), afterOnTheWay(programs.size()), libraries(programs.size()),
        mainWait(programs.size());
    // Programs alternate within each round, so the i-th runs of all programs ran one after
    // another.
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const Run run = runOnce(programs[p]);
            if (!run.failure.empty()) {
                std::fprintf(stderr, "%s (%s), run %d of %d: %s\n", programs[p].name.c_str(),
                             programs[p].path.c_str(), i + 1, runs, run.failure.c_str());
                // A single failed run voids the figures of every program.
                return {};
            }
            ms[p].push_back(run.ms);
            peak[p].push_back(run.peakMiB);
            cpu[p].push_back(run.cpuMs);
            afterOnTheWay[p].push_back(run.afterOnTheWayMs);
            libraries[p].push_back(run.libraries);
            mainWait[p].push_back(run.mainWaitMs);
        }
    }
    std::vector<StartupFigures> figures;
    for (size_t p = 0; p < programs.size(); ++p) {
        const auto [least, most] = std::minmax_element(ms[p].begin(), ms[p].end());
        figures.push_back({median(ms[p]), *least, *most, median(peak[p]), median(cpu[p]), ms[p],
                           median(afterOnTheWay[p]), median(libraries[p]), median(mainWait[p])});
    }
    return figures;
}

RunRatios pairedRatios(const StartupFigures& a, const StartupFigures& b) {
    std::vector<double> ratios;
    // Pairs runs only up to the shorter list; 120 ms over 100 ms gives 1.2.
    for (size_t i = 0; i < a.runMs.size() && i < b.runMs.size(); ++i)
        ratios.push_back(a.runMs[i] / b.runMs[i]);
    // Without any pair, all three ratios are 0.
    if (ratios.empty())
        return {};
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    return {median(ratios), *least, *most};
}

int startupRuns(int fallback) {
    const char* text = std::getenv("POLLMINT_BENCH_RUNS");
    // atoi yields 0 for non-numeric text, so "abc", "0" or "-3" all fall back, while "5" gives 5.
    const int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : fallback;
}
