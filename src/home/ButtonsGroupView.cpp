/*
 * Lays out a white strip with hairlines at its top and bottom and four evenly spaced function
 * buttons, each with a count badge laid over its corner. setupSubViews runs once from the
 * constructor. addFuctionBtnWithTitle builds each button and returns the badge made by
 * addBadgeNummberButtonForButton, and that badge is what each count field keeps.
 * updateCountNummber later reads the stored counts and hands each one to setNummberForBadgeBtn,
 * which picks the badge's text, picture and visibility.
 */
#include "home/ButtonsGroupView.h"

#include "common/records/StoredCount.h"
#include "common/widgets/AppColors.h"
#include "home/FuctionButton.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kHairLine = 0.5;
constexpr double kButtonWidth = 50;
constexpr double kButtonHeight = 75;
constexpr double kButtonTop = 30;
constexpr int kButtonCount = 4;
constexpr double kTitleFontSize = 13;
constexpr double kBadgeInsetFromRight = 8;
constexpr double kBadgeTop = -4;
constexpr ui::Size kBadgeSize{18, 19};
constexpr double kBadgeFontSize = 11;
constexpr int kManyFrom = 10;
} // namespace

ButtonsGroupView::ButtonsGroupView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setupSubViews();
}

void ButtonsGroupView::setupSubViews() {
    const double w = frame().width();
    const double h = frame().height();
    // One hairline lies along the top edge and one ends exactly at the bottom edge.
    for (const double y : {0.0, h - kHairLine}) {
        auto* line = new ui::View({0, y, w, kHairLine});
        line->setBackgroundColor(AppColors::hairLine);
        addSubview(line);
    }

    // The four buttons share the leftover width as five equal gaps. For a 320-wide view, gap is
    // (320 - 200) / 5 = 24, so the buttons start at 24, 98, 172 and 246.
    const double gap = (w - kButtonCount * kButtonWidth) / (kButtonCount + 1);
    const auto x = [gap](int i) { return gap + i * (gap + kButtonWidth); };
    countForActivityCenter_ = addFuctionBtnWithTitle(
        QStringLiteral("活动中心"), QStringLiteral("ActivityCenter"),
        [](ButtonsGroupViewDelegate* d) { d->onClickedActivityCenter(); }, x(0));
    countForSurveyForPhone_ = addFuctionBtnWithTitle(
        QStringLiteral("手机问卷"), QStringLiteral("SurveyForPhone"),
        [](ButtonsGroupViewDelegate* d) { d->onClickedSurveyForPhone(); }, x(1));
    countForSurveyForComputer_ = addFuctionBtnWithTitle(
        QStringLiteral("网页问卷"), QStringLiteral("SurveyForComputer"),
        [](ButtonsGroupViewDelegate* d) { d->onClickedSurveyForComputer(); }, x(2));
    countForDiscussionGroup_ = addFuctionBtnWithTitle(
        QStringLiteral("讨论组"), QStringLiteral("DiscussionGroup"),
        [](ButtonsGroupViewDelegate* d) { d->onClickedDisscussionGroup(); }, x(3));
}

ui::Button*
ButtonsGroupView::addFuctionBtnWithTitle(const QString& title, const QString& imageName,
                                         std::function<void(ButtonsGroupViewDelegate*)> action,
                                         double x) {
    auto* button = new FuctionButton({x, kButtonTop, kButtonWidth, kButtonHeight});
    // kButtonTop is overridden here: the button is centred vertically in the group, and its x
    // stays as built.
    button->setCenter({button->center().x, frame().height() / 2});
    button->setTitle(title);
    button->setTitleColor(ui::Color::lightGrayColor());
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    button->setImage(ui::Image::imageNamed(imageName));
    // The delegate is looked up on each tap rather than at build time, so a delegate set later
    // still gets the call. With none set, the tap is ignored.
    button->addTarget(
        [this, action = std::move(action)] {
            if (auto* delegate = delegate_.get())
                action(delegate);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return addBadgeNummberButtonForButton(button);
}

ui::Button* ButtonsGroupView::addBadgeNummberButtonForButton(ui::Button* button) {
    // The badge stands out of the button's top right corner. Views here clip their subviews,
    // so it lies over the button as its sibling, at the same place.
    const auto* face = qobject_cast<const FuctionButton*>(button);
    // For a FuctionButton the badge uses the image's frame, not the wider button frame, so it sits
    // at the picture's corner. For a face at x 24 the badge lands at x 66, 4 pt above the face's
    // top.
    const ui::Rect b = face ? face->faceFrame() : button->frame();
    auto* badge = new ui::Button({b.x() + b.width() - kBadgeInsetFromRight, b.y() + kBadgeTop,
                                  kBadgeSize.width, kBadgeSize.height});
    badge->setBackgroundColor(ui::Color::clearColor());
    badge->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("BadgeBG")));
    badge->setTitleColor(ui::Color::whiteColor());
    badge->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(kBadgeFontSize));
    badge->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    badge->setObjectName(QStringLiteral("countBadge"));
    addSubview(badge);
    return badge;
}

void ButtonsGroupView::updateCountNummber() {
    const std::pair<ui::Button*, QString> badges[] = {
        {countForSurveyForPhone_, keys::survey_num},
        {countForActivityCenter_, keys::activity_num},
        {countForDiscussionGroup_, keys::bbs_num},
        {countForSurveyForComputer_, keys::survey_pc_num}};
    // Without a token, every badge that still exists is hidden and the store is not read.
    if (!Config::token()) {
        for (const auto& [badge, key] : badges)
            if (badge)
                badge->setHidden(true);
        return;
    }
    auto& store = ns::UserDefaults::standardUserDefaults();
    for (const auto& [badge, key] : badges)
        setNummberForBadgeBtn(badge, store.stringForKey(key).value_or(QString()));
}

void ButtonsGroupView::setNummberForBadgeBtn(ui::Button* badge, const QString& count) {
    // A badge that has been destroyed is skipped, because the fields are guarded pointers.
    if (!badge)
        return;
    const int n = StoredCount::intValue(count);
    badge->setTitle(count);
    // Examples: "7" shows 7 on the plain badge, "12" shows the three-points picture with no text,
    // and "0" hides the badge.
    if (n < kManyFrom) {
        badge->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("BadgeBG")));
    } else {
        badge->setBackgroundImage(
            ui::Image::imageNamed(QStringLiteral("Home_RedBadgeThreePoints")));
        badge->setTitle(QString());
    }
    badge->setHidden(n <= 0);
}
