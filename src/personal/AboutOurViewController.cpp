/*
 * Lays out the about page from the screen width. An 80-point rounded icon sits centred 60 points
 * from the top, and below it a centred label shows the short version.
 */
#include "personal/AboutOurViewController.h"

#include "common/widgets/AppColors.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

void AboutOurViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double w = ui::Screen::mainScreen().bounds().width();
    view()->setBackgroundColor(AppColors::band);
    auto* icon = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("AppIcon")));
    icon->setFrame({(w - 80) / 2, 60, 80, 80});
    icon->setCornerRadius(16);
    icon->setClipsToBounds(true);
    view()->addSubview(icon);
    // The label's top is the icon's bottom plus 15, which is 60 + 80 + 15 = 155.
    versionLabel_ = new ui::Label({0, icon->frame().maxY() + 15, w, 22});
    versionLabel_->setTextAlignment(ui::TextAlignment::Center);
    versionLabel_->setFont(ui::Font::systemFontOfSize(16));
    versionLabel_->setText(QStringLiteral("朗卡  V%1").arg(ns::Bundle::shortVersion()));
    view()->addSubview(versionLabel_);
}
