// A thread pool's worker counts as finished before its thread has gone, so a thread that used the
// cipher may still be on its way out when the process ends. OpenSSL's clean-up at exit takes itself
// to be alone: it forgets the per-thread state of any other thread (its random generators and error
// queue, and the default provider they keep alive) without freeing it, and the leak check at exit
// finds that. The test ends a process of its own with such a worker held on its way out until after
// that clean-up; under the leak check (the sanitizer build) the process fails unless the cipher
// left nothing on the thread.
#include "crypto/Crypto.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kEndingProcess =
    QStringLiteral("CipherThreads.DISABLED_ProcessEndsWhileAWorkerThatSealedIsOnItsWayOut");

std::promise<void>& libraryCleanedUp() {
    static std::promise<void> done;
    return done;
}

std::thread& worker() {
    static std::thread thread;
    return thread;
}

} // namespace

// Run by the test below in a process of its own, which it ends.
TEST(CipherThreads, DISABLED_ProcessEndsWhileAWorkerThatSealedIsOnItsWayOut) {
    // Registered before the cipher's first use, so it runs after the library's own clean-up at
    // exit (exit handlers run in the reverse order of their registration): the worker finishes
    // leaving only then, and is gone before the leak check. What it uses is made first, so it
    // outlives the handler.
    libraryCleanedUp();
    worker();
    std::atexit([] {
        libraryCleanedUp().set_value();
        worker().join();
    });
    QFile pem(QStringLiteral(POLLMINT_RESOURCES_DIR "/rsa_public_key.pem"));
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    static const std::shared_ptr<crypto::RsaPublicKey> key =
        crypto::RsaPublicKey::fromPem(pem.readAll());
    ASSERT_TRUE(key);
    static std::promise<bool> sealed;
    worker() = std::thread([] {
        // A thread's own thread-locals end before the libraries' per-thread state does: this one
        // holds the thread on its way out until the library has cleaned up.
        struct HeldOnTheWayOut {
            ~HeldOnTheWayOut() { libraryCleanedUp().get_future().wait(); }
        };
        thread_local HeldOnTheWayOut held;
        (void)held;
        sealed.set_value(key->encrypt(QByteArrayLiteral("sealed on a worker")).has_value());
    });
    EXPECT_TRUE(sealed.get_future().get());
}

TEST(CipherThreads, AProcessEndingWhileAWorkerThatSealedIsOnItsWayOutLeavesNothingBehind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + kEndingProcess});
    ASSERT_TRUE(child.waitForFinished(support::scaledMs(60000)));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}
