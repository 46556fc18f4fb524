// A name resolver the tests put before the system's with LD_PRELOAD, in a process of their own:
// getaddrinfo for a name ending in ".slow.test" hangs for 20 s and then finds nothing, one ending
// in ".fast.test" is 127.0.0.1 at once, one ending in ".none.test" is not found at once; any other
// name goes to the system's getaddrinfo. Each name asked is written as a line to the file that
// POLLMINT_TEST_RESOLVER_LOG names (when set), so a test can count how often a name was asked.

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

// Read once as the library loads: the tests' own threads may change the environment later.
const std::string logPath = [] {
    const char* path = std::getenv("POLLMINT_TEST_RESOLVER_LOG");
    return std::string(path ? path : "");
}();

// Any thread. One write of a whole line to a file opened for appending, so the lines of
// lookups side by side never mix.
void logAsked(std::string_view name) {
    if (logPath.empty())
        return;
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string line = std::string(name) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** found) {
    static const auto system = reinterpret_cast<GetAddrInfo>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    const std::string_view name(node ? node : "");
    if (name.ends_with(".slow.test")) {
        logAsked(name);
        // A name server that does not answer, as long as the tests' longest wait for one.
        std::this_thread::sleep_for(std::chrono::seconds(20));
        return EAI_NONAME;
    }
    if (name.ends_with(".none.test")) {
        logAsked(name);
        return EAI_NONAME;
    }
    if (name.ends_with(".fast.test")) {
        logAsked(name);
        addrinfo numeric = hints ? *hints : addrinfo{};
        numeric.ai_flags = (numeric.ai_flags & ~AI_ADDRCONFIG) | AI_NUMERICHOST;
        return system("127.0.0.1", service, &numeric, found);
    }
    return system(node, service, hints, found);
}
