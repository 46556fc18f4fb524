// A program of the platform's HTTP client alone, linked as the app is (nothing it does not use),
// for the platform's tests of what a request loads: run as
//
//     pollmint_test_lean_client <server> <path>...
//
// it gets each path of the server in turn (a GET, on a worker, as a blocking caller) and prints,
// after each answer, a line of what the process holds by then:
//
//     <path> status=<status> network=<0|1> sql=<0|1> tls=<TLS contexts made> libraries=<count>
//
// network and sql: whether Qt Network and Qt SQL are mapped; libraries: how many shared
// libraries are. The TLS contexts are counted here: this program exports its own SSL_CTX_new,
// which the loaded modules bind to before OpenSSL's (the program's symbols come first), and which
// hands the call on to OpenSSL's.
//
// Run as
//
//     pollmint_test_lean_client --start <wait ms>
//
// it starts as the app does, the system's fonts read on a thread of their own (a reading that
// lasts until the seal module is mapped, or `wait ms` when it never is) and the start's
// libraries loaded in the background, and prints once both are done:
//
//     start seal-while-reading=<0|1> seal-after=<0|1> io-after=<0|1>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/io/IoLoader.h"
#include "platform/ui/Font.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <openssl/ssl.h>
#include <thread>

namespace {

std::atomic<int> contextsMade{0};

// The shared libraries this process maps, by path.
QSet<QByteArray> mappedLibraries() {
    QSet<QByteArray> libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && line.contains(".so"))
            libraries.insert(line.mid(path));
    }
    return libraries;
}

bool mapped(const QSet<QByteArray>& libraries, const char* name) {
    for (const QByteArray& library : libraries)
        if (library.contains(name))
            return true;
    return false;
}

} // namespace

extern "C" SSL_CTX* SSL_CTX_new(const SSL_METHOD* method) {
    ++contextsMade;
    using Make = SSL_CTX* (*)(const SSL_METHOD*);
    // Loaded by now: whoever calls this links it.
    void* ssl = ::dlopen("libssl.so.3", RTLD_NOW | RTLD_NOLOAD);
    const auto make = ssl ? reinterpret_cast<Make>(::dlsym(ssl, "SSL_CTX_new")) : nullptr;
    return make ? make(method) : nullptr;
}

// The start's order: see the header.
int start(int waitMs) {
    std::atomic<bool> sealWhileReading{false};
    ui::Font::readSystemFontsInBackground({}, [&sealWhileReading, waitMs] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!mapped(mappedLibraries(), "libpollmint_seal") &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sealWhileReading = mapped(mappedLibraries(), "libpollmint_seal");
    });
    io::loadInBackground();
    ns::Dispatch::waitForSerial();
    ui::Font::waitForSystemFonts();
    const QSet<QByteArray> libraries = mappedLibraries();
    std::printf("start seal-while-reading=%d seal-after=%d io-after=%d\n", sealWhileReading.load(),
                mapped(libraries, "libpollmint_seal"), mapped(libraries, "libpollmint_io"));
    std::fflush(stdout);
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == u"--start")
        return start(arguments.at(2).toInt());
    if (arguments.size() < 3) {
        std::fputs("usage: pollmint_test_lean_client <server> <path>...\n", stderr);
        return 2;
    }
    const QUrl server(arguments.at(1));
    std::thread asker([&] {
        for (const QString& path : arguments.mid(2)) {
            ns::HttpRequest request;
            request.method = "GET";
            request.url = server.resolved(QUrl(path));
            request.timeoutMs = 30000;
            const ns::HttpResponse response = ns::HttpClient::sendBlocking(request);
            const QSet<QByteArray> libraries = mappedLibraries();
            std::printf("%s status=%d network=%d sql=%d tls=%d libraries=%d\n", qPrintable(path),
                        response.status, mapped(libraries, "libQt6Network"),
                        mapped(libraries, "libQt6Sql"), contextsMade.load(), int(libraries.size()));
            std::fflush(stdout);
        }
    });
    asker.join();
    return 0;
}
