/*
 * Checks the process-wide key-value store, with a reset of the shared instance acting as a
 * restart. Values written through the setters must come back after that reset, while registered
 * defaults answer without being saved. Observers must report old and new values until their
 * context object is destroyed or they are removed. Setters change memory at once and the file is
 * rewritten later on a worker, so synchronize and waitForWrites are used to force that write and
 * wait for it. A broken file, for this store or for the keychain, is moved aside rather than
 * overwritten.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "support/BusySerialWorker.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>

using ns::DefaultsValue;
using ns::UserDefaults;

namespace {
// Reduces an optional stored value to its text. The result is empty when there is no value or when
// the variant holds something other than a QString, so observer records compare as plain optional
// strings.
std::optional<QString> textOf(const std::optional<DefaultsValue>& v) {
    if (!v)
        return std::nullopt;
    if (const auto* s = std::get_if<QString>(&*v))
        return *s;
    return std::nullopt;
}
} // namespace

TEST(UserDefaults, KeepsTextAndBytesAcrossARestart) {
    auto& store = UserDefaults::standardUserDefaults();
    store.setObject(QStringLiteral("abc"), QStringLiteral("token"));
    // The explicit length 7 keeps the bytes after the embedded zero, which the plain char-pointer
    // constructor would cut off.
    store.setData(QByteArray("\xff\xd8\x00jpeg", 7), QStringLiteral("headerImage"));

    // Dropping the shared instance and asking for it again makes the values come back from the
    // file, not from the old instance's memory.
    UserDefaults::resetStandardUserDefaults();
    auto& again = UserDefaults::standardUserDefaults();

    EXPECT_EQ(again.stringForKey(QStringLiteral("token")), QStringLiteral("abc"));
    EXPECT_EQ(again.dataForKey(QStringLiteral("headerImage")), QByteArray("\xff\xd8\x00jpeg", 7));
    // Bytes stored with setData are not answered as text, so stringForKey gives an empty optional
    // for that key.
    EXPECT_FALSE(again.stringForKey(QStringLiteral("headerImage")));
    // The file must be readable and writable by its owner and by no group or other user.
    const auto perms = QFile::permissions(again.filePath());
    EXPECT_TRUE(perms & QFile::ReadOwner && perms & QFile::WriteOwner);
    EXPECT_FALSE(perms &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(UserDefaults, RegisteredDefaultsAnswerButAreNotStored) {
    auto& store = UserDefaults::standardUserDefaults();
    store.registerDefaults({{QStringLiteral("UserAgent"), QStringLiteral("agent")}});
    EXPECT_EQ(store.stringForKey(QStringLiteral("UserAgent")), QStringLiteral("agent"));

    // After the reset the registered value is gone, which shows it lived only in memory and was
    // never written with the stored values.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("UserAgent")));
}

TEST(UserDefaults, ObserverSeesEveryWriteAndRemovalWithOldAndNewValues) {
    auto& store = UserDefaults::standardUserDefaults();
    QObject context;
    std::vector<std::pair<std::optional<QString>, std::optional<QString>>> seen;
    store.addObserver(&context, QStringLiteral("survey_num"),
                      [&](const auto& oldValue, const auto& newValue) {
                          seen.emplace_back(textOf(oldValue), textOf(newValue));
                      });

    store.setObject(QStringLiteral("3"), QStringLiteral("survey_num"));
    // Writing an equal value still notifies, and that record has the same old and new value. The
    // write to "other" must not reach this observer.
    store.setObject(QStringLiteral("3"), QStringLiteral("survey_num"));
    store.setObject(QStringLiteral("1"), QStringLiteral("other"));
    store.removeObjectForKey(QStringLiteral("survey_num"));

    // Expected records: empty to "3" for the first write, "3" to "3" for the repeat, and "3" to
    // empty for the removal.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::optional<QString>{}, std::optional<QString>{"3"}));
    EXPECT_EQ(seen[1], std::make_pair(std::optional<QString>{"3"}, std::optional<QString>{"3"}));
    EXPECT_EQ(seen[2], std::make_pair(std::optional<QString>{"3"}, std::optional<QString>{}));
}

TEST(UserDefaults, ObserverGoesAwayWithItsContext) {
    auto& store = UserDefaults::standardUserDefaults();
    int calls = 0;
    {
        QObject context;
        store.addObserver(&context, QStringLiteral("k"),
                          [&](const auto&, const auto&) { ++calls; });
        store.setObject(QStringLiteral("1"), QStringLiteral("k"));
    }
    store.setObject(QStringLiteral("2"), QStringLiteral("k"));
    EXPECT_EQ(calls, 1);

    QObject kept;
    store.addObserver(&kept, QStringLiteral("k"), [&](const auto&, const auto&) { ++calls; });
    // removeObserver with the same context and key detaches the observer while its context is
    // still alive, so calls stays at 1.
    store.removeObserver(&kept, QStringLiteral("k"));
    store.setObject(QStringLiteral("3"), QStringLiteral("k"));
    EXPECT_EQ(calls, 1);
}

TEST(StoredFiles, AnUnreadableFileIsKeptAsideNotOverwritten) {
    // Each case gives a store's file path and a step that opens that store and writes through it.
    struct Case {
        const char* name;
        QString path;
        std::function<void()> openAndWrite;
    };
    const std::vector<Case> cases = {
        {"settings", UserDefaults::standardUserDefaults().filePath(),
         [] {
             // The reset makes the store read the broken file on its next access. Synchronize plus
             // waitForWrites makes the fresh write land before the checks read the file.
             UserDefaults::resetStandardUserDefaults();
             UserDefaults::standardUserDefaults().setObject(QStringLiteral("v"),
                                                            QStringLiteral("k"));
             UserDefaults::standardUserDefaults().synchronize();
             UserDefaults::standardUserDefaults().waitForWrites();
         }},
        {"keychain", ns::Sandbox::keychainFile(),
         [] {
             ns::Keychain::Item item;
             item.description = QStringLiteral("d");
             item.data = QByteArray("secret");
             ns::Keychain::add(item);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory may not exist yet in a fresh sandbox, and the broken file must be written
        // before the store opens it.
        ns::Sandbox::ensureDirectory(QFileInfo(c.path).absolutePath());
        // Two kinds of unparseable content are tried: a truncated object and an unfinished array.
        for (const QByteArray& broken :
             {QByteArray("{\"k\": {\"s\": \"trunc"), QByteArray("[1,")}) {
            // Leftovers from the previous round are removed so the checks can prove that each
            // broken file goes to the ".unreadable" name and never to a numbered one.
            QFile::remove(c.path + QStringLiteral(".unreadable"));
            QFile::remove(c.path + QStringLiteral(".unreadable.1"));
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(broken);
            file.close();

            c.openAndWrite();

            // The broken bytes must sit unchanged beside the file, and the store's own file must
            // now hold different, freshly written content.
            QFile aside(c.path + QStringLiteral(".unreadable"));
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), broken);
            EXPECT_FALSE(QFile::exists(c.path + QStringLiteral(".unreadable.1")));
            QFile written(c.path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_NE(written.readAll(), broken);
        }
    }
}

TEST(UserDefaults, WritesOfOneTurnReachTheDiskTogetherAtItsEnd) {
    auto& store = UserDefaults::standardUserDefaults();
    store.setObject(QStringLiteral("0"), QStringLiteral("first"));
    store.synchronize();
    ASSERT_TRUE(store.waitForWrites());
    auto onDisk = [&] {
        QFile file(store.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A baseline copy of the file taken after a completed write, against which the batch below is
    // compared.
    const QByteArray before = onDisk();

    for (int i = 1; i <= 9; ++i)
        store.setObject(QString::number(i), QStringLiteral("key%1").arg(i));

    // Straight after the nine writes the file is unchanged, while memory already answers the last
    // key.
    EXPECT_EQ(onDisk(), before) << "no file rewrite per key";
    EXPECT_EQ(store.stringForKey(QStringLiteral("key9")), QStringLiteral("9"));
    // Polls until the deferred write of the whole batch reaches the file. A reset then reads all
    // nine keys back.
    ASSERT_TRUE(support::waitUntil([&] { return onDisk().contains("key9"); }));
    UserDefaults::resetStandardUserDefaults();
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("key%1").arg(i)),
                  QString::number(i));
}

// The file is written on a worker: storing and synchronizing return while the disk is busy,
// and the store answers from memory meanwhile.
TEST(UserDefaults, TheMainThreadNeverWaitsForTheFile) {
    auto& store = UserDefaults::standardUserDefaults();
    // The worker is held busy until letGo, so the file write queues behind it while the main
    // thread carries on.
    support::BusySerialWorker worker;

    store.setObject(QStringLiteral("v"), QStringLiteral("k"));
    store.synchronize();
    EXPECT_FALSE(QFile::exists(store.filePath()));
    EXPECT_EQ(store.stringForKey(QStringLiteral("k")), QStringLiteral("v"));

    // Once the worker is released, waitForWrites lets the queued write finish before the file is
    // read.
    worker.letGo();
    ASSERT_TRUE(store.waitForWrites());
    QFile file(store.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"k\""));
}

TEST(UserDefaults, StoringTheSameValueOrRemovingAnAbsentKeyWritesNothing) {
    auto& store = UserDefaults::standardUserDefaults();
    store.setObject(QStringLiteral("1"), QStringLiteral("kept"));
    store.synchronize();
    ASSERT_TRUE(store.waitForWrites());
    // Deleting the file after a completed write makes any later rewrite visible as the file
    // reappearing.
    ASSERT_TRUE(QFile::remove(store.filePath()));

    // An equal value and the removal of an absent key count as no change, so synchronize has
    // nothing to write and the file stays absent.
    store.setObject(QStringLiteral("1"), QStringLiteral("kept"));
    store.removeObjectForKey(QStringLiteral("absent"));
    store.synchronize();
    EXPECT_TRUE(store.waitForWrites());
    EXPECT_FALSE(QFile::exists(store.filePath()));

    // A real change is written, so the file is recreated.
    store.setObject(QStringLiteral("2"), QStringLiteral("kept"));
    store.synchronize();
    EXPECT_TRUE(store.waitForWrites());
    EXPECT_TRUE(QFile::exists(store.filePath()));
}

TEST(UserDefaults, AWriteJustBeforeTheStoreGoesIsKept) {
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("late"), QStringLiteral("key"));
    // The reset comes straight after the write with no synchronize, and the value must still be in
    // the file that the new instance reads.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("key")),
              QStringLiteral("late"));
}
