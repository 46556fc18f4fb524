// Sealing cost against the bare OpenSSL work it needs, measured side by side in one run.
// Prints its figures last, one "name value" line each.
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/crypto/Crypto.h"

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
    std::printf("seal_us %.2f\n", sealNs / 1000.0);
    std::printf("bare_us %.2f\n", bareNs / 1000.0);
    std::printf("seal_ratio %.2f\n", sealNs / bareNs);
    return 0;
}
