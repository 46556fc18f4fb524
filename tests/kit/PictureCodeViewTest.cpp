/*
 * Tests PictureCodeView, a view that shows a code of Length characters taken from Characters and
 * draws a new one on a tap or on changeCode(). A replaceable random source picks each character
 * index. The first test injects one to make codes predictable, and TearDown clears it so that
 * later tests use the system source. The last test grabs the screen and checks the drawn pixels.
 */
#include "platform/kit/PictureCodeView.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using kit::PictureCodeView;

namespace {

class PictureCodeViewTest : public ::testing::Test {
protected:
    void TearDown() override { PictureCodeView::setRandomSource({}); }

    // A screen holding one code view at the frame the picture-code screen uses.
    PictureCodeView* show() {
        auto screen = std::make_shared<ui::ViewController>();
        driver.show(screen);
        auto* view = new PictureCodeView({215, 136, 105, 37});
        screen->view()->addSubview(view);
        driver.settle();
        return view;
    }

    support::ScreenDriver driver;
};

} // namespace

TEST_F(PictureCodeViewTest, DrawsFourCharactersFromTheInjectedSource) {
    int next = 0;
    const std::vector<int> picks = {0, 10, 36, 61, 35, 9, 1, 2};
    PictureCodeView::setRandomSource([&](int bound) {
        // Only draws bounded by the alphabet size take the next pick; any other bound gets 0. The
        // picks cycle, so the ninth draw reuses the first.
        return bound == int(PictureCodeView::Characters.size()) ? picks[next++ % picks.size()] : 0;
    });

    auto* view = show();
    // Indices 0, 10, 36 and 61 give "0Aaz", so the alphabet holds '0' at 0, 'A' at 10, 'a' at 36
    // and 'z' at 61; the tap then uses 35, 9, 1 and 2.
    EXPECT_EQ(view->changeString(), QStringLiteral("0Aaz"));

    ASSERT_TRUE(driver.tap(view));
    EXPECT_EQ(view->changeString(), QStringLiteral("Z912"));
    view->changeCode();
    // Eight picks have been used, so the cycle starts over.
    EXPECT_EQ(view->changeString(), QStringLiteral("0Aaz"));
}

TEST_F(PictureCodeViewTest, SystemSourceGivesCodesOfTheAlphabetThatChange) {
    auto* view = show();
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString code = view->changeString();
        ASSERT_EQ(code.size(), PictureCodeView::Length);
        for (const QChar c : code)
            EXPECT_TRUE(PictureCodeView::Characters.contains(c)) << code.toStdString();
        seen.insert(code);
        view->changeCode();
    }
    // Requiring more than 15 distinct codes out of 20 allows a few repeats from the random source.
    EXPECT_GT(seen.size(), 15);
}

TEST_F(PictureCodeViewTest, CodeIsDrawnWithNoiseOverTheBackground) {
    auto* view = show();
    const QImage shot = driver.grab();
    ASSERT_FALSE(shot.isNull());
    // Converts points to the grab's pixels, so the check works at any scale factor.
    const double scale = shot.width() / 320.0;
    const QRect area(int(215 * scale), int((136 + 20) * scale), int(105 * scale), int(37 * scale));
    QSet<QRgb> colours;
    int dark = 0;
    // QRect's bottom() and right() are inclusive, so these loops leave out the last row and
    // column.
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            colours.insert(c.rgb());
            if (c.lightness() < 140)
                ++dark;
        }
    EXPECT_GT(colours.size(), 20) << "characters, lines and dots in several colours";
    EXPECT_GT(dark, area.width() * area.height() / 50) << "the characters stand out";
    EXPECT_EQ(view->changeString().size(), 4);
}
