#include "platform/web/WebEngineLoader.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // The web engine runs headless here, perhaps as root: no Chromium sandbox (it refuses root
    // otherwise) and no GPU (the offscreen platform has no OpenGL to give it).
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --disable-dev-shm-usage");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    web::prepareApplicationForWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new support::FreshStateListener);
    if (qEnvironmentVariableIsSet("POLLMINT_ROUND_RSS"))
        ::testing::UnitTest::GetInstance()->listeners().Append(new support::RoundMemoryListener);
    return RUN_ALL_TESTS();
}
