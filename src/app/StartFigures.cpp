/*
 * Collects Linux start-up figures. loadedLibraries walks the loaded objects with dl_iterate_phdr
 * and counts those named by an absolute path. mainThreadWaitMs reads the second field of the main
 * thread's schedstat file, in nanoseconds, and returns milliseconds. say prints both values on
 * standard output and flushes it.
 */
#include "app/StartFigures.h"

#include <cstdio>
#include <cstring>
#include <link.h>
#include <unistd.h>

namespace StartFigures {

int loadedLibraries() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The program has no name here; the kernel's object names no file.
            const char* name = info->dlpi_name;
            if (name && name[0] == '/')
                ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

double mainThreadWaitMs() {
    char path[64];
    // The main thread's task id equals the process id, so this path names the first thread's
    // statistics.
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", int(getpid()));
    FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    // A wait of 2500000 ns gives 2.5 ms; a missing file or a line missing either number gives 0.
    return read == 2 ? waiting / 1e6 : 0;
}

void say() {
    std::printf("libraries %d\nmain wait ms %.3f\n", loadedLibraries(), mainThreadWaitMs());
    std::fflush(stdout);
}

} // namespace StartFigures
