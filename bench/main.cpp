// Sealing cost against the bare OpenSSL work it needs, measured side by side in one run.
// Prints its figures last, one "name value" line each.
#include "crypto/Crypto.h"
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/io/IoLoader.h"

#include "StartupBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work> double nanosPerCall(Work&& work, int calls) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        work();
    const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return elapsed / calls;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds to seal `count` parameters with distinct names, the best of a few tries.
double sealMicros(int count) {
    QStringList names, values;
    for (int i = 0; i < count; ++i) {
        names.push_back(QStringLiteral("p%1").arg(i));
        values.push_back(QStringLiteral("value %1").arg(i));
    }
    auto& sealer = RequestJiaMi::shareRequestManager();
    std::vector<double> times;
    for (int i = 0; i < 7; ++i)
        times.push_back(nanosPerCall([&] { return sealer.KeyArr(names, values)->size(); }, 3));
    return *std::min_element(times.begin(), times.end()) / 1000.0;
}

// The settings store of a signed-in member with the data root `home`, as file bytes: the
// sandbox's demo member, back with the balance of an earlier run and the device id that run
// kept (every request carries it; only a device's first run reads the keychain and stores it).
QByteArray memberSettings(const QString& home) {
    qputenv("POLLMINT_HOME", home.toUtf8());
    ns::UserDefaults::resetStandardUserDefaults();
    MyMD5::duid();
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.setObject(keys::APPFIRSTRun, keys::APPFIRSTRun);
    store.setObject(ns::Bundle::bundleVersion(), keys::CFBundleVersion);
    store.setObject(QStringLiteral("demo-token"), keys::token);
    store.setObject(QStringLiteral("10001"), keys::HostId);
    store.setObject(QStringLiteral("测试用户"), keys::nickName);
    // The balance a returning member saw last; the start's "myHome" brings the demo's 3400.
    store.setObject(QStringLiteral("3300"), keys::survey_point);
    store.synchronize();
    store.waitForWrites();
    QFile file(store.filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sandbox program answering on a port of its own, for starts that wait for their replies,
// its log written to `log` (nothing reads its output while the starts run); its root address, or
// nothing when it did not start.
QString startSandbox(QProcess& sandbox, const QString& pushChannel, const QString& log) {
    sandbox.setProcessChannelMode(QProcess::MergedChannels);
    sandbox.setStandardOutputFile(log);
    sandbox.start(QStringLiteral(POLLMINT_BIN_DIR "/pollmint-sandbox"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--push-channel"),
                   pushChannel});
    const QRegularExpression listening(QStringLiteral("listening on (http\\S+)"));
    for (int tries = 0; tries < 500 && sandbox.state() != QProcess::NotRunning; ++tries) {
        QFile said(log);
        if (said.open(QIODevice::ReadOnly)) {
            const auto match = listening.match(QString::fromUtf8(said.readAll()));
            if (match.hasMatch())
                return match.captured(1);
        }
        QThread::msleep(20);
    }
    return {};
}

// The first https exchange of a process of its own (`pollmint-bench --first-https <url>`): the
// milliseconds from the request to its answer, the input/output module loaded before; said on
// standard output as "https ms <ms>". Fails unless answered with status 200.
int firstHttpsExchange(const QUrl& url) {
    if (!io::io())
        return 1;
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = 10000;
    QEventLoop loop;
    std::optional<ns::HttpResponse> answer;
    const auto start = Clock::now();
    ns::HttpClient::send(request, [&](const ns::HttpResponse& response) {
        answer = response;
        loop.quit();
    });
    loop.exec();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!answer || answer->error || answer->status != 200)
        return 1;
    std::printf("https ms %.3f\n", ms);
    return 0;
}

// A TLS peer of openssl's own on 127.0.0.1 with a throwaway certificate, which only the
// certificate directory `authorities` vouches for (named by its subject's hash, as the
// system's directory names its own): the exchanges' processes are told to look there
// (SSL_CERT_DIR), so their authorities are looked up as the system's are.
struct TlsPeer {
    QTemporaryDir dir;
    QString authorities;
    QUrl url;
    QProcess peer;

    bool start() {
        const QString certificate = dir.filePath(QStringLiteral("certificate.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        authorities = dir.filePath(QStringLiteral("authorities"));
        auto run = [](const QStringList& arguments) {
            QProcess tool;
            tool.start(QStringLiteral("openssl"), arguments);
            return tool.waitForFinished(60000) && tool.exitCode() == 0;
        };
        if (!run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                  "-nodes", "-keyout", key, "-out", certificate, "-subj", "/CN=127.0.0.1",
                  "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1"}) ||
            !QDir().mkpath(authorities) ||
            !QFile::copy(certificate, authorities + QStringLiteral("/peer.pem")) ||
            !run({"rehash", authorities}))
            return false;
        QTcpServer probe; // a port free a moment ago
        if (!probe.listen(QHostAddress::LocalHost))
            return false;
        const int port = probe.serverPort();
        probe.close();
        url = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
        peer.start(QStringLiteral("openssl"),
                   {"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert",
                    certificate, "-key", key, "-www"});
        QByteArray said;
        for (int tries = 0; tries < 100; ++tries) {
            peer.waitForReadyRead(100);
            said += peer.readAllStandardOutput();
            if (said.contains("ACCEPT"))
                return true;
            if (peer.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    ~TlsPeer() {
        peer.kill();
        peer.waitForFinished();
    }
};

// The median of `runs` first https exchanges, each in a process of its own; nothing when one
// failed (said on standard error).
std::optional<double> firstHttpsMs(int runs) {
    TlsPeer peer;
    if (!peer.start()) {
        std::fprintf(stderr, "the TLS peer did not start\n");
        return std::nullopt;
    }
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) { // the first warms the file cache
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("SSL_CERT_FILE"));
        environment.insert(QStringLiteral("SSL_CERT_DIR"), peer.authorities);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-https"), peer.url.toString()});
        const bool finished = child.waitForFinished(60000);
        const QByteArray said = child.readAllStandardOutput();
        if (!finished || child.exitCode() != 0 || !said.startsWith("https ms ")) {
            std::fprintf(stderr, "the first https exchange failed: %s\n",
                         child.readAllStandardError().constData());
            return std::nullopt;
        }
        if (i > 0)
            times.push_back(said.mid(9).trimmed().toDouble());
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("POLLMINT_RESOURCES"))
        qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    qputenv("POLLMINT_HOME", home.path().toUtf8());
    qputenv("POLLMINT_KEYCHAIN", (home.path() + QStringLiteral("/keychain.json")).toUtf8());
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first-https") == 0)
        return firstHttpsExchange(QUrl(QString::fromUtf8(argv[2])));

    // A typical request: ten parameters led by action, duid and token.
    const QStringList names = {"action", "duid", "token", "offset", "rows",
                               "type",   "id",   "name",  "mobile", "remark"};
    const QStringList values = {
        "myLiveSurveys", MyMD5::duid(), MyMD5::get32Random(),    "0", "10", "1", "1024",
        "测试用户",      "13800138000", "http://example.com/a b"};

    QFile pem(QStringLiteral(POLLMINT_RESOURCES_DIR "/rsa_public_key.pem"));
    if (!pem.open(QIODevice::ReadOnly))
        return 1;
    const auto publicKey = crypto::RsaPublicKey::fromPem(pem.readAll());
    const QByteArray parameterText = MyMD5::getStandardData(names, values);
    const QByteArray aesKey = MyMD5::get32Random().toLatin1();
    auto& sealer = RequestJiaMi::shareRequestManager();
    if (!publicKey || !sealer.KeyArr(names, values))
        return 1;

    auto bare = [&] {
        const auto rsa = publicKey->encrypt(aesKey);
        const auto aes = crypto::aes256CbcEncrypt(parameterText, aesKey);
        const QByteArray a = rsa->toBase64();
        const QByteArray b = aes->toBase64();
        return a.size() + b.size();
    };
    auto seal = [&] { return sealer.KeyArr(names, values)->size(); };

    // Alternate short rounds so both see the same machine state.
    constexpr int kRounds = 31;
    constexpr int kCalls = 200;
    std::vector<double> bareTimes, sealTimes;
    for (int round = 0; round < kRounds; ++round) {
        bareTimes.push_back(nanosPerCall(bare, kCalls));
        sealTimes.push_back(nanosPerCall(seal, kCalls));
    }
    const double bareNs = median(bareTimes);
    const double sealNs = median(sealTimes);

    // Sealing stays linear in the number of parameters: ten times the parameters, ten times
    // the time (the fixed RSA cost makes a linear sealer come out below 1).
    const double seal1k = sealMicros(1000);
    const double seal10k = sealMicros(10000);

    // Cold starts (offscreen, data roots of their own) to the first painted frame, against the
    // smallest one-window program, the same window showing a Chinese label, and one showing
    // Chinese in the regular and the bold weight, in turn.
    // The visitor's start is a returning visitor's: the device was reported on an earlier run
    // (the report is sent once per installation) and the first run's guide is shown by the
    // warm-up run. The member's start has a stored log-in, put back before every run (a failed
    // renewal would forget it).
    QTemporaryDir memberHome;
    const QByteArray member = memberSettings(memberHome.path());
    const QString memberSettingsPath = ns::UserDefaults::standardUserDefaults().filePath();
    QTemporaryDir readyHome;
    const QByteArray readyMember = memberSettings(readyHome.path());
    const QString readySettingsPath = ns::UserDefaults::standardUserDefaults().filePath();
    qputenv("POLLMINT_HOME", home.path().toUtf8());
    ns::UserDefaults::resetStandardUserDefaults();
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("APPFIRSTRun"),
                                                       QStringLiteral("APPFIRSTRun"));
    ns::UserDefaults::standardUserDefaults().synchronize();
    ns::UserDefaults::standardUserDefaults().waitForWrites();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("POLLMINT_EXIT_WHEN_SHOWN", "1");
    qputenv("POLLMINT_SERVER_ROOT", "http://127.0.0.1:9/");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The member's ready home page waits for the sandbox's replies to the start's "tokenLogin"
    // and "myHome"; the sandbox answers the demo member's log-in token.
    const QString pushChannel =
        QStringLiteral("pollmint-bench-%1").arg(QCoreApplication::applicationPid());
    QProcess sandbox;
    const QString root =
        startSandbox(sandbox, pushChannel, runtime.path() + QStringLiteral("/sandbox.log"));
    if (root.isEmpty()) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return 1;
    }
    const std::vector<std::pair<std::string, std::string>> readyEnvironment = {
        {"POLLMINT_HOME", readyHome.path().toStdString()},
        {"POLLMINT_EXIT_WHEN_SHOWN", ""},
        {"POLLMINT_EXIT_WHEN_READY", "tokenLogin,myHome"},
        {"POLLMINT_SERVER_ROOT", root.toStdString()},
        {"POLLMINT_STATIC_HOST", (root + QStringLiteral("static/")).toStdString()},
        {"POLLMINT_IMAGE_HOST", (root + QStringLiteral("image/")).toStdString()},
        {"POLLMINT_WEB_HOST", (root + QStringLiteral("web/")).toStdString()},
        {"POLLMINT_PUSH_CHANNEL", pushChannel.toStdString()}};

    const std::string baseline = POLLMINT_BIN_DIR "/pollmint-startup-baseline";
    const std::string program = POLLMINT_BIN_DIR "/pollmint";
    const std::vector<StartupProgram> programs = {
        {"baseline_ms", baseline, {}, {}, {}},
        {"baseline_cjk_ms", baseline, {"cjk"}, {}, {}},
        {"baseline_cjk_bold_ms", baseline, {"cjk-bold"}, {}, {}},
        {"startup_ms", program, {}, {}, {}},
        {"member_startup_ms",
         program,
         {},
         {{"POLLMINT_HOME", memberHome.path().toStdString()}},
         [&] {
             QFile file(memberSettingsPath);
             if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 file.write(member);
         }},
        {"member_ready_ms",
         program,
         {},
         readyEnvironment,
         [&] {
             QFile file(readySettingsPath);
             if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 file.write(readyMember);
         },
         "ready",
         "first frame"},
    };
    const int runs = startupRuns(31);
    const auto startup = measureStartups(programs, runs);
    sandbox.kill();
    sandbox.waitForFinished();
    const std::optional<double> https = firstHttpsMs(runs);

    std::printf("seal_us %.2f\n", sealNs / 1000.0);
    std::printf("bare_us %.2f\n", bareNs / 1000.0);
    std::printf("seal_10k_ms %.2f\n", seal10k / 1000.0);
    std::printf("seal_ratio %.2f\n", sealNs / bareNs);
    std::printf("seal_scaling_ratio %.2f\n", seal10k / (10 * seal1k));
    if (startup.empty()) {
        std::fprintf(stderr, "the start-up figures failed: a start did not run as measured\n");
        return 1;
    }
    const auto& window = startup[0];
    const auto& cjk = startup[1];
    const auto& cjkBold = startup[2];
    const auto& visitor = startup[3];
    const auto& signedIn = startup[4];
    const auto& ready = startup[5];
    // A start's median, then its fastest and slowest run.
    auto printStart = [](const char* name, const StartupFigures& figures) {
        std::printf("%s %.1f\n", name, figures.ms);
        std::printf("%s_min %.1f\n", name, figures.minMs);
        std::printf("%s_max %.1f\n", name, figures.maxMs);
    };
    // The processor time of a start, beside its wall time.
    auto printCpu = [](const char* name, const StartupFigures& figures) {
        std::printf("%s %.1f\n", name, figures.cpuMs);
    };
    // A ratio of two medians, then the median, smallest and largest of the runs side by side.
    auto printRatio = [](const char* name, const StartupFigures& a, const StartupFigures& b) {
        const RunRatios paired = pairedRatios(a, b);
        std::printf("%s %.2f\n", name, a.ms / b.ms);
        std::printf("%s_paired %.2f\n", name, paired.median);
        std::printf("%s_paired_min %.2f\n", name, paired.min);
        std::printf("%s_paired_max %.2f\n", name, paired.max);
    };
    std::printf("startup_runs %d\n", runs);
    printStart("startup_ms", visitor);
    printStart("baseline_ms", window);
    printStart("baseline_cjk_ms", cjk);
    printStart("member_startup_ms", signedIn);
    std::printf("startup_ratio %.2f\n", visitor.ms / window.ms);
    std::printf("startup_ratio_cjk %.2f\n", visitor.ms / cjk.ms);
    std::printf("member_startup_ratio %.2f\n", signedIn.ms / window.ms);
    std::printf("member_startup_ratio_cjk %.2f\n", signedIn.ms / cjk.ms);
    // Against a window that shows both weights of the CJK font, as every screen with a bold
    // Chinese bar title must load.
    printStart("baseline_cjk_bold_ms", cjkBold);
    printRatio("startup_ratio_cjk_bold", visitor, cjkBold);
    printRatio("member_startup_ratio_cjk_bold", signedIn, cjkBold);
    // The member's start to the home page painted with the balance and badges of the replies.
    printStart("member_ready_ms", ready);
    printRatio("member_ready_ratio_cjk_bold", ready, cjkBold);
    printCpu("baseline_cjk_bold_cpu_ms", cjkBold);
    printCpu("startup_cpu_ms", visitor);
    printCpu("member_startup_cpu_ms", signedIn);
    printCpu("member_ready_cpu_ms", ready);
    std::printf("member_ready_cpu_ratio_cjk_bold %.2f\n", ready.cpuMs / cjkBold.cpuMs);
    std::printf("member_ready_after_first_frame_ms %.1f\n", ready.afterOnTheWayMs);
    std::printf("startup_peak_mib %.1f\n", visitor.peakMiB);
    std::printf("member_startup_peak_mib %.1f\n", signedIn.peakMiB);
    std::printf("member_ready_peak_mib %.1f\n", ready.peakMiB);
    std::printf("baseline_peak_mib %.1f\n", window.peakMiB);
    // What each start had taken by its first frame: the shared objects loaded, and how long its
    // main thread had waited for a core.
    const std::pair<const char*, const StartupFigures*> taken[] = {{"baseline_cjk_bold", &cjkBold},
                                                                   {"startup", &visitor},
                                                                   {"member_startup", &signedIn},
                                                                   {"member_ready", &ready}};
    for (const auto& [start, figures] : taken)
        if (figures != &ready) // the same program and start as the member's
            std::printf("%s_first_frame_libraries %.0f\n", start, figures->libraries);
    for (const auto& [start, figures] : taken)
        std::printf("%s_main_wait_ms %.2f\n", start, figures->mainWaitMs);
    if (!https)
        return 1;
    std::printf("https_first_exchange_ms %.2f\n", *https);
    return 0;
}
