/*
 * Checks ProgressHUD's layout and life cycle on plain host views. The HUD covers its host, its
 * bezel box is centred and shifted by yOffset, and the indicator and label stack inside the bezel
 * according to the mode. The background and progress setters are tested too, along with how hide,
 * delayed hide and the static per-view helpers keep or remove HUDs.
 */
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <gtest/gtest.h>

using kit::ProgressHUD;
using kit::ProgressHUDMode;

TEST(ProgressHUD, CoversTheViewAndCentresItsBoxMovedByTheOffset) {
    ui::View host({0, 0, 320, 504});
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&host, false);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText(QStringLiteral("保存成功"));
    hud->setMargin(15);
    hud->setYOffset(100);
    hud->layoutIfNeeded();

    EXPECT_EQ(hud->frame(), host.bounds());
    EXPECT_EQ(hud->indicator(), nullptr);
    const ui::Rect box = hud->bezel()->frame();
    EXPECT_DOUBLE_EQ(box.midX(), 160);
    // The host is 504 tall, so the centre at 252 moves to 352 with the offset of 100.
    EXPECT_DOUBLE_EQ(box.midY(), 252 + 100);
    const ui::Rect label = hud->label()->frame();
    EXPECT_DOUBLE_EQ(label.x(), 15);
    EXPECT_DOUBLE_EQ(label.y(), 15);
    // The margin of 15 sits on each side, so 2 × 15 = 30 is added to the label's size.
    EXPECT_DOUBLE_EQ(box.width(), label.width() + 30);
    EXPECT_DOUBLE_EQ(box.height(), label.height() + 30);
}

TEST(ProgressHUD, IndicatorSitsAboveTheLabelInEachMode) {
    ui::View host({0, 0, 320, 568});
    auto* icon = new ui::ImageView(ui::Rect{0, 0, 37, 37});
    struct Case {
        ProgressHUDMode mode;
        bool indicator;
    };
    const std::vector<Case> cases = {{ProgressHUDMode::Indeterminate, true},
                                     {ProgressHUDMode::ProgressText, true},
                                     {ProgressHUDMode::CustomView, true},
                                     {ProgressHUDMode::Text, false}};
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&host, false);
    // Set once before the loop, it is the indicator when the loop reaches CustomView.
    hud->setCustomView(icon);
    hud->setLabelText(QStringLiteral("正在努力上传中..."));
    for (const auto& c : cases) {
        hud->setMode(c.mode);
        hud->layoutIfNeeded();
        ui::View* indicator = hud->indicator();
        ASSERT_EQ(indicator != nullptr, c.indicator);
        if (!indicator)
            continue;
        EXPECT_FALSE(indicator->isHidden());
        EXPECT_EQ(indicator->frame().size, ui::Size(37, 37));
        EXPECT_DOUBLE_EQ(indicator->frame().y(), 20);
        // Worked numbers: the indicator's top at 20, its 37-point height and a 4-point gap put the
        // label at 61.
        EXPECT_DOUBLE_EQ(hud->label()->frame().y(), 20 + 37 + 4);
        EXPECT_DOUBLE_EQ(indicator->frame().midX(), hud->bezel()->frame().width() / 2);
    }
    // The loop ends on Text, the last case.
    EXPECT_EQ(hud->mode(), ProgressHUDMode::Text);
}

TEST(ProgressHUD, DimmedBackgroundAndClampedProgress) {
    ui::View host({0, 0, 320, 568});
    ProgressHUD hud(&host);
    // Built directly rather than through showHUDAddedTo, since only its colour and progress are
    // read.
    EXPECT_TRUE(hud.backgroundColor().isClear());
    hud.setDimBackground(true);
    EXPECT_EQ(hud.backgroundColor(), ui::Color::colorWithWhite(0, 0.5));
    hud.setProgress(1.5);
    // Progress is clamped to 0…1: 1.5 reads as 1 and −1 as 0.
    EXPECT_DOUBLE_EQ(hud.progress(), 1);
    hud.setProgress(-1);
    EXPECT_DOUBLE_EQ(hud.progress(), 0);
}

TEST(ProgressHUD, HideKeepsOrRemovesTheHudAsAsked) {
    ui::View host({0, 0, 320, 568});
    ProgressHUD* kept = ProgressHUD::showHUDAddedTo(&host, false);
    int completions = 0;
    kept->setCompletionBlock([&] { ++completions; });
    kept->hide(false);
    EXPECT_FALSE(kept->isShown());
    // Without removeFromSuperViewOnHide the hidden HUD stays in its host, and its completion has
    // already run once by the time hide returns.
    EXPECT_EQ(kept->superview(), &host);
    EXPECT_EQ(completions, 1);

    QPointer<ProgressHUD> removed = ProgressHUD::showHUDAddedTo(&host, true);
    removed->setRemoveFromSuperViewOnHide(true);
    removed->hideAfterDelay(true, 0.1);
    // The delay has not passed yet; the QPointer turns null once the HUD is deleted after the
    // animated hide.
    EXPECT_TRUE(removed->isShown());
    EXPECT_TRUE(support::waitUntil([&] { return removed.isNull(); }));
}

TEST(ProgressHUD, HideAllHudsOfAViewRemovesEachOfThem) {
    ui::View host({0, 0, 320, 568});
    ProgressHUD::showHUDAddedTo(&host, false);
    ProgressHUD::showHUDAddedTo(&host, false);
    EXPECT_EQ(ProgressHUD::hideAllHUDsForView(&host, false), 2);
    EXPECT_TRUE(ProgressHUD::allHUDsForView(&host).empty());
    // With no HUD left, hideHUDForView reports false.
    EXPECT_FALSE(ProgressHUD::hideHUDForView(&host, false));
}
