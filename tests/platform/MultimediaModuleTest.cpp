// Qt Multimedia reaches the program only as a plugin loaded on first use.
#include "platform/media/MultimediaInterface.h"
#include "platform/media/MultimediaLoader.h"
#include "platform/services/Camera.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool multimediaLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

TEST(MultimediaModule, LoadsOnlyWhenTheCameraIsFirstAskedFor) {
    auto camera = std::make_shared<svc::MultimediaCamera>();
    ASSERT_FALSE(multimediaLoaded()) << "nothing has asked for a camera yet";

    ASSERT_NE(media::multimedia(), nullptr);

    EXPECT_TRUE(multimediaLoaded());
    EXPECT_EQ(camera->isAvailable(), media::multimedia()->hasCamera());
}

TEST(MultimediaModule, FolderWithoutThePluginNamesWhatWasTried) {
    QTemporaryDir empty;
    const auto load =
        media::multimediaModule().loadInterface<media::MultimediaProvider>({empty.path()});

    EXPECT_EQ(load.provider, nullptr);
    EXPECT_TRUE(load.error.contains(
        QDir(empty.path()).absoluteFilePath(media::multimediaModule().fileName()) +
        QStringLiteral(": not there")))
        << load.error.toStdString();
}

} // namespace
