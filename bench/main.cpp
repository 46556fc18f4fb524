// Sealing cost against the bare OpenSSL work it needs, measured side by side in one run.
// Prints its figures last, one "name value" line each.
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/crypto/Crypto.h"
#include "platform/foundation/UserDefaults.h"

#include "StartupBench.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("POLLMINT_RESOURCES"))
        qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    qputenv("POLLMINT_HOME", home.path().toUtf8());
    qputenv("POLLMINT_KEYCHAIN", (home.path() + QStringLiteral("/keychain.json")).toUtf8());
    QCoreApplication app(argc, argv);

    // A typical request: ten parameters led by action, duid and token.
    const QStringList names = {"action", "duid", "token", "offset", "rows",
                               "type",   "id",   "name",  "mobile", "remark"};
    const QStringList values = {"myLiveSurveys", MyMD5::duid(), MyMD5::get32Random(), "0", "10",
                                "1", "1024", "测试用户", "13800138000", "http://example.com/a b"};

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

    // Cold start of the app (offscreen, a data root of its own) to its first shown screen,
    // against the smallest one-window program, alternating runs. The start measured is a
    // returning visitor's: the device was reported on an earlier run (the report is sent once
    // per installation) and the first run's guide is shown by the warm-up run.
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("APPFIRSTRun"),
                                                       QStringLiteral("APPFIRSTRun"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("POLLMINT_EXIT_WHEN_SHOWN", "1");
    qputenv("POLLMINT_SERVER_ROOT", "http://127.0.0.1:9/");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const StartupFigures startup = measureStartup(POLLMINT_BIN_DIR "/pollmint",
                                                  POLLMINT_BIN_DIR "/pollmint-startup-baseline", 15);

    std::printf("seal_us %.2f\n", sealNs / 1000.0);
    std::printf("bare_us %.2f\n", bareNs / 1000.0);
    std::printf("startup_ms %.1f\n", startup.programMs);
    std::printf("baseline_ms %.1f\n", startup.baselineMs);
    std::printf("seal_ratio %.2f\n", sealNs / bareNs);
    if (startup.ok) {
        std::printf("startup_ratio %.2f\n", startup.programMs / startup.baselineMs);
        std::printf("startup_peak_mib %.1f\n", startup.programPeakMiB);
        std::printf("baseline_peak_mib %.1f\n", startup.baselinePeakMiB);
    } else {
        std::fprintf(stderr, "start-up measurement failed: a program did not exit cleanly\n");
        return 1;
    }
    return 0;
}
