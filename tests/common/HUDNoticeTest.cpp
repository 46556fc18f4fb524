/*
 * Tests HUDNotice's error and success notices. Each is a ProgressHUD in custom view mode with a
 * matching icon, shown on a given view, or on the last window created when none is given. Each
 * notice removes itself from its superview after its delay.
 */
#include "common/widgets/HUDNotice.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(HUDNotice, ErrorAndSuccessShowTheirTextAndIcon) {
    ui::Window window;
    window.makeKeyAndVisible();
    struct Case {
        // A function pointer runs both show functions through the same checks.
        kit::ProgressHUD* (*show)(const QString&, ui::View*);
        ui::Image icon;
    };
    const std::vector<Case> cases = {{HUDNotice::showError, kit::ProgressHUD::errorImage()},
                                     {HUDNotice::showSuccess, kit::ProgressHUD::successImage()}};
    for (const auto& c : cases) {
        kit::ProgressHUD* notice = c.show(QStringLiteral("请输入正确的手机号码"), &window);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->superview(), &window);
        EXPECT_EQ(notice->labelText(), QStringLiteral("请输入正确的手机号码"));
        EXPECT_EQ(notice->mode(), kit::ProgressHUDMode::CustomView);
        EXPECT_TRUE(notice->removeFromSuperViewOnHide());
        auto* icon = qobject_cast<ui::ImageView*>(notice->customView());
        ASSERT_NE(icon, nullptr);
        // The icons must be real images, or comparing two null images would pass.
        EXPECT_FALSE(c.icon.isNull());
        EXPECT_EQ(icon->image(), c.icon);
    }
}

TEST(HUDNotice, EachNoticeRemovesItselfAfterItsDelay) {
    ui::Window window;
    window.makeKeyAndVisible();
    QPointer<kit::ProgressHUD> first = HUDNotice::showError(QStringLiteral("one"), &window);
    QPointer<kit::ProgressHUD> second = HUDNotice::showSuccess(QStringLiteral("two"), &window);

    EXPECT_EQ(kit::ProgressHUD::allHUDsForView(&window).size(), 2u);
    EXPECT_TRUE(first->isShown());
    EXPECT_TRUE(second->isShown());

    // Each QPointer turns null once its HUD is deleted, so both clearing shows both notices
    // removed themselves.
    EXPECT_TRUE(support::waitUntil([&] { return first.isNull() && second.isNull(); }));
    EXPECT_TRUE(kit::ProgressHUD::allHUDsForView(&window).empty());
}

TEST(HUDNotice, WithoutAViewTheLastWindowShowsIt) {
    ui::Window keyWindow;
    keyWindow.makeKeyAndVisible();
    ui::Window later;

    // With no view given, the notice goes on later, the window created last, not on the key
    // window, and covers its bounds.
    kit::ProgressHUD* notice = HUDNotice::showSuccess(QStringLiteral("已复制"));

    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->superview(), &later);
    EXPECT_EQ(notice->frame(), later.bounds());
}
