/*
 * Builds a fixed hint stacked from the top of the view: two centred grey lines and a red button. A
 * button tap goes to the delegate along with the item chosen at construction. hintTitle_ is
 * decided once in the constructor from the stored flags, and the same value feeds both the detail
 * text and the delegate call.
 */
#include "home/BindHintView.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/NSStringExtension.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr ui::Color kHintGrey = ui::Color::rgb(146, 146, 146);
constexpr double kLineHeight = 15;
constexpr double kButtonWidth = 140;
constexpr double kButtonHeight = 40;

// A key counts as verified only when its stored string is exactly "Y". A missing key or any other
// text is unverified.
bool verified(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key) == QStringLiteral("Y");
}

ui::Label* hintLabel(ui::View* parent, double y, double fontSize) {
    // Every line spans the screen's width rather than the parent's and is one 15-pt line high, so
    // its text is centred on the screen.
    auto* label = new ui::Label({0, y, ui::Screen::mainScreen().bounds().width(), kLineHeight});
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(kHintGrey);
    label->setTextAlignment(ui::TextAlignment::Center);
    parent->addSubview(label);
    return label;
}

} // namespace

BindHintView::BindHintView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    // The phone number is checked first. If both are verified, hintTitle_ stays empty, and the
    // detail text and the delegate call both carry an empty item.
    if (!verified(keys::valid_mobile))
        hintTitle_ = QStringLiteral("手机号");
    else if (!verified(keys::valid_email))
        hintTitle_ = QStringLiteral("邮箱");

    ui::Label* first = hintLabel(this, 0, 14);
    first->setText(QStringLiteral("目前没有您可答问卷"));

    // Placed 10 pt under the first line, which ends at 15, so this line runs from 25 to 40.
    detailLabel_ = hintLabel(this, first->frame().maxY() + 10, 12);
    detailLabel_->setAttributedText(NSStringExtension::attributedStringFromNString(
        QStringLiteral("马上认证%1绑定，获得更多问卷").arg(hintTitle_), hintTitle_));

    // Starts 15 pt under the detail line, at 55, and ends at 95.
    bindButton_ =
        new ui::Button({0, detailLabel_->frame().maxY() + 15, kButtonWidth, kButtonHeight});
    // Centred on the screen's midline, keeping the y the frame gave it.
    bindButton_->setCenter(
        {ui::Screen::mainScreen().bounds().width() / 2, bindButton_->center().y});
    bindButton_->setBackgroundColor(AppColors::red);
    bindButton_->setTitle(QStringLiteral("马上绑定"));
    bindButton_->setTitleColor(ui::Color::whiteColor());
    bindButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    bindButton_->setCornerRadius(4);
    bindButton_->setClipsToBounds(true);
    bindButton_->addTarget([this] { onClickedBind(); }, ui::ControlEvent::TouchUpInside);
    addSubview(bindButton_);
}

void BindHintView::onClickedBind() {
    // The delegate is held weakly. With none set, or once it is gone, the tap does nothing.
    if (auto* d = delegate())
        d->needToBind(hintTitle_);
}
