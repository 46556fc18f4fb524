// Each first screen a start can show, made while the start still reads the system's font
// configuration, comes out at its first frame as it does when made with the fonts read.
#include "app/AppDelegate.h"
#include "common/records/PMNotificationTool.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HeldFontReading.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FirstScreenFonts : public SandboxFixture {
protected:
    void TearDown() override {
        support::waitUntil([] { return false; }, 50);
        PMNotificationTool::resetDatabase();
        SandboxFixture::TearDown();
    }

    struct Shown {
        QStringList views;
        QImage image;
    };

    // Launches a start on the store `prepare` leaves and takes its window as its first frame
    // paints it: what waited for the fonts laid out, then whatever still needs a layout. No event
    // is handled meanwhile, so no reply reaches either start.
    Shown launch(const std::function<void()>& prepare, bool readingHeld) {
        prepare();
        AppDelegate delegate;
        std::optional<support::HeldFontReading> reading;
        if (readingHeld)
            reading.emplace();
        delegate.applicationDidFinishLaunchingWithOptions();
        if (reading) {
            EXPECT_FALSE(ui::Font::isSystemConfigurationRead()); // made without waiting
            reading->letGo();
            EXPECT_FALSE(reading->endedByItself());
        }
        ui::View::layOutWhatWaitedForFonts();
        delegate.window()->layoutIfNeeded();
        return {support::viewTree(delegate.window()), delegate.window()->grab().toImage()};
    }
};

} // namespace

TEST_F(FirstScreenFonts, EachFirstScreenComesOutAsWithTheFontsRead) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    auto returning = [&store] {
        store.setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
        store.setObject(ns::Bundle::bundleVersion(), keys::CFBundleVersion);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> starts = {
        {"the first run's guide",
         [&store] {
             store.removeObjectForKey(keys::APPFIRSTRun);
             store.removeObjectForKey(keys::CFBundleVersion);
             Config::removeToken();
         }},
        {"a visitor's home page",
         [returning] {
             returning();
             Config::removeToken();
         }},
        {"a member's home page",
         [&store, returning] {
             returning();
             Config::setToken(QStringLiteral("stored-token"));
             store.setObject(QStringLiteral("小明"), keys::nickName);
         }},
    };
    for (const auto& [start, prepare] : starts) {
        SCOPED_TRACE(start);
        const Shown eager = launch(prepare, false);
        const Shown waited = launch(prepare, true);
        EXPECT_GT(eager.views.size(), 10);
        EXPECT_EQ(waited.views, eager.views);
        EXPECT_EQ(waited.image, eager.image);
    }
}
