// Qt Multimedia reaches the program only as a plugin loaded on first use.
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"
#include "platform/io/LocalInterface.h"
#include "platform/io/SealInterface.h"
#include "platform/media/MultimediaInterface.h"
#include "platform/media/MultimediaLoader.h"
#include "platform/services/Camera.h"
#include "platform/services/CodesInterface.h"
#include "platform/services/CodesLoader.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Reads this process's memory map, so it tells whether the multimedia library is mapped in now; it
// is false where the map cannot be opened.
bool multimediaLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

TEST(MultimediaModule, LoadsOnlyWhenTheCameraIsFirstAskedFor) {
    if (multimediaLoaded()) {
        // An earlier round of this process (--gtest_repeat) loaded it: a fresh process judges.
        QProcess child;
        // Merges the channels so the child's whole output, errors included, reaches readAll for
        // the failure message.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Reruns only this test in a fresh process, selected by its own gtest name; there the
        // library starts unmapped and the real checks run.
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=MultimediaModule.") +
             QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())});
        ASSERT_TRUE(child.waitForFinished(support::scaledMs(60000)));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    // Building the camera object alone must leave the library unmapped.
    auto camera = std::make_shared<svc::MultimediaCamera>();
    ASSERT_FALSE(multimediaLoaded()) << "nothing has asked for a camera yet";

    // This first call to media::multimedia() is what should map the library; a null provider means
    // the plugin did not load.
    ASSERT_NE(media::multimedia(), nullptr);

    EXPECT_TRUE(multimediaLoaded());
    // The camera's availability must agree with the loaded provider's hasCamera.
    EXPECT_EQ(camera->isAvailable(), media::multimedia()->hasCamera());
}

// Every module loaded on first use: a folder without it gives no provider and names the file it
// looked for.
template <typename Interface>
std::function<std::pair<bool, QString>(const QString&)> loadFrom(const ns::PluginModule& module) {
    // The lambda keeps a reference to the module, so the module must outlive it.
    return [&module](const QString& dir) {
        // Searches only the one folder given.
        const auto load = module.loadInterface<Interface>({dir});
        return std::pair{load.provider != nullptr, load.error};
    };
}

TEST(PluginModules, AFolderWithoutThePluginNamesWhatWasTried) {
    struct Case {
        const char* name;
        const ns::PluginModule& module;
        std::function<std::pair<bool, QString>(const QString&)> load;
    };
    // Each entry pairs a module with a loader typed to its own provider interface, so the loop
    // treats all five alike.
    const Case cases[] = {
        {"multimedia", media::multimediaModule(),
         loadFrom<media::MultimediaProvider>(media::multimediaModule())},
        {"input/output", io::ioModule(), loadFrom<io::IoProvider>(io::ioModule())},
        {"local", io::localModule(), loadFrom<io::LocalProvider>(io::localModule())},
        {"cipher", io::sealModule(), loadFrom<io::SealProvider>(io::sealModule())},
        {"bar codes", svc::codesModule(), loadFrom<svc::CodesProvider>(svc::codesModule())},
    };
    // A fresh empty folder, removed at scope end, so no plugin file can be found there.
    QTemporaryDir empty;
    for (const auto& c : cases) {
        const auto [loaded, error] = c.load(empty.path());
        EXPECT_FALSE(loaded) << c.name;
        // Expects the error to hold the module file's absolute path inside the empty folder
        // followed by ": not there".
        EXPECT_TRUE(error.contains(QDir(empty.path()).absoluteFilePath(c.module.fileName()) +
                                   QStringLiteral(": not there")))
            << c.name << ": " << error.toStdString();
    }
}

} // namespace
