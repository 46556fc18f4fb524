/*
 * Builds the invitation page inside a scroll view. The white middle view holds a QR code of the
 * member's invitation link, two totals with their captions, and share and copy buttons. Below it,
 * a band lists the rules, each label sized to its text. viewDidLoad sends "myInvitation", and a
 * reply with code 1 fills the totals and picks their captions. Taps save the QR code to the album
 * under saveTap_, push the two detail pages from the totals, copy the link to the clipboard or
 * open the social share panel. The scroll height is computed after the rules are laid out and
 * again each time the page appears.
 */
#include "personal/InviteFriendVC.h"

#include "common/records/InvitationLink.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/HUDNotice.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "personal/GoldCoinsFromFriendsVC.h"
#include "personal/InvitedFriendsDetailVC.h"
#include "personal/MyInvitation.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Clipboard.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/QRCodeMaker.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kQRCodeTop = 20;
constexpr double kNumberTop = 226;
constexpr double kNumberHeight = 30;
constexpr double kCaptionHeight = 20;
constexpr double kButtonTop = 290;
constexpr double kButtonHeight = 36;
constexpr double kButtonInset = 20;
constexpr double kMiddleHeight = 346;
constexpr double kRuleFontSize = 11;
constexpr double kBulletSide = 20;
// A 480-point screen scrolls this much further.
constexpr double kShortScreenHeight = 480;
constexpr double kShortScreenExtra = 600;

// One grey shared by the rule bullets and the rule texts.
const ui::Color kRuleGray = ui::Color::lightGrayColor();

double screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

// The rules list is built once, on first use, and then reused for every bullet and label.
const QStringList& ruleTexts() {
    static const QStringList texts = {
        QStringLiteral(
            "通过微信微博、二维码、推广链接等方式邀请朋友注册朗卡，好友完成调查，您可获得10%"
            "的提成。"),
        QStringLiteral(
            "邀请朋友的好友合格人数达500人时，您可获得20%的提成。例：好友“小赚”，完成一份20元"
            "的调查，您可获得4元奖励。"),
        QStringLiteral(
            "如您或您的朋友超过6个月不参与问卷，为避免账号闲置，账号将被收回，无法继续得到奖励"
            "。非系统自动加分的问卷，如线下试用活动等情况，因技术原因无法获得提成。"),
        QStringLiteral("被邀请人必须为首次安装“朗卡”的用户。"),
        QStringLiteral("试运行至2016年3月31日，期间如有变动将另行通知"),
    };
    return texts;
}

ui::Button* numberButton(ui::View* parent, const ui::Rect& frame, const QString& name,
                         std::function<void()> action) {
    auto* button = new ui::Button(frame);
    // Each total shows "0" until a "myInvitation" reply replaces it.
    button->setTitle(QStringLiteral("0"));
    button->setTitleColor(AppColors::red);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(24));
    button->setObjectName(name);
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    parent->addSubview(button);
    return button;
}

ui::Label* caption(ui::View* parent, const ui::Rect& frame, const QString& text) {
    auto* label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(ui::Color::rgb(102, 102, 102));
    label->setTextAlignment(ui::TextAlignment::Center);
    parent->addSubview(label);
    return label;
}

ui::Button* capsuleButton(ui::View* parent, const ui::Rect& frame, const QString& title,
                          std::function<void()> action) {
    auto* button = new ui::Button(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setBackgroundColor(AppColors::red);
    button->setTitleColor(ui::Color::whiteColor());
    // Half the height as corner radius makes a capsule: 36 / 2 = 18 points.
    button->setCornerRadius(frame.height() / 2);
    button->setClipsToBounds(true);
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    parent->addSubview(button);
    return button;
}

} // namespace

InviteFriendVC::InviteFriendVC() {
    setTitle(QStringLiteral("邀请好友"));
    // Loading the view here sends "myInvitation" before the page is pushed.
    view()->setBackgroundColor(AppColors::band);
}

void InviteFriendVC::loadView() {
    BaseViewController::loadView();
    const double w = screenWidth();
    // The scroll view fills the screen minus AppLook::barsHeight.
    scrollView_ = new ui::ScrollView(
        {0, 0, w, ui::Screen::mainScreen().bounds().height() - AppLook::barsHeight});
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBackgroundColor(AppColors::band);
    view()->addSubview(scrollView_);
    setupMiddleView();

    // These lines must follow setupMiddleView, because that call creates the label and the two
    // buttons they touch.
    clickToSaveLabel_->setText(QStringLiteral("点击二维码\n保存二维码图片"));
    BtnFornumOfInvitedFriends_->setTitleColor(AppColors::red);
    BtnFornumOfGoldCoinFromFriends_->setTitleColor(AppColors::red);

    const double scale = ui::Screen::mainScreen().scale();
    // The code is generated at the view's width times the screen scale in pixels and then wrapped
    // with that scale. At scale 2, each point of the view gets two pixels of code.
    const QImage code = svc::QRCodeMaker::imageForText(
        InvitationLink::forStoredMember(), int(QRCodeImageView_->frame().width() * scale));
    QRCodeImageView_->setImage(ui::Image(code, scale));

    // The rules band is placed at middleView_'s maxY, so the middle view must exist first.
    setupDownView();

    // The image view must take touches for the save tap to fire. A successful save turns this off
    // again.
    QRCodeImageView_->setUserInteractionEnabled(true);
    QRCodeImageView_->addTapGestureRecognizer([this] { saveImage(); });
}

// What the page's layout holds above the rules: the QR code with its caption, the two totals
// with their captions and the share and copy buttons.
void InviteFriendVC::setupMiddleView() {
    const double w = screenWidth();
    middleView_ = new ui::View({0, 0, w, kMiddleHeight});
    middleView_->setBackgroundColor(ui::Color::whiteColor());
    scrollView_->addSubview(middleView_);

    // The QR code is centred horizontally, kQRCodeTop = 20 points from the top.
    QRCodeImageView_ =
        new ui::ImageView({(w - QRCodeSide) / 2, kQRCodeTop, QRCodeSide, QRCodeSide});
    QRCodeImageView_->setObjectName(QStringLiteral("QRCodeImageView"));
    middleView_->addSubview(QRCodeImageView_);

    // The caption starts 4 points below the code. It is 36 points high with no line limit, which
    // fits its two-line text.
    clickToSaveLabel_ = caption(middleView_, {0, kQRCodeTop + QRCodeSide + 4, w, 36}, QString());
    clickToSaveLabel_->setNumberOfLines(0);
    clickToSaveLabel_->setFont(ui::Font::systemFontOfSize(12));

    const double half = w / 2;
    // Each total and each caption takes half the width: the invited count on the left, the coins
    // on the right.
    BtnFornumOfInvitedFriends_ = numberButton(middleView_, {0, kNumberTop, half, kNumberHeight},
                                              QStringLiteral("BtnFornumOfInvitedFriends"),
                                              [this] { onClickedNumOfInvited(); });
    BtnFornumOfGoldCoinFromFriends_ =
        numberButton(middleView_, {half, kNumberTop, half, kNumberHeight},
                     QStringLiteral("BtnFornumOfGoldCoinFromFriends"),
                     [this] { onClickedGoldCoinsFromFriends(); });
    LabelFornumOfInvitedFriend_ =
        caption(middleView_, {0, kNumberTop + kNumberHeight, half, kCaptionHeight},
                QStringLiteral("已邀请人数"));
    LabelForGoldCoinFromFriends_ =
        caption(middleView_, {half, kNumberTop + kNumberHeight, half, kCaptionHeight},
                QStringLiteral("已帮您赚取金币"));

    // On a 320-point screen: half 160, buttonWidth 160 − 20 − 10 = 130. The left button spans
    // 20–150 and the right one 170–300, leaving a 20-point gap and 20-point margins.
    const double buttonWidth = half - kButtonInset - kButtonInset / 2;
    BtnForShareToSNS_ =
        capsuleButton(middleView_, {kButtonInset, kButtonTop, buttonWidth, kButtonHeight},
                      QStringLiteral("分享给好友"), [this] { onClickedShareToSnS(); });
    BtnForShareLink_ = capsuleButton(
        middleView_, {half + kButtonInset / 2, kButtonTop, buttonWidth, kButtonHeight},
        QStringLiteral("复制邀请链接"), [this] { onClickedShareLink(); });
}

void InviteFriendVC::setupDownView() {
    const double w = screenWidth();
    // The starting height of 300 is replaced at the end by the real bottom of the last rule.
    auto* down = new ui::View({0, middleView_->frame().maxY(), w, 300});
    down->setBackgroundColor(AppColors::band);
    scrollView_->addSubview(down);

    auto* heading = new ui::Label({0, 30, w, 15});
    heading->setText(QStringLiteral("邀请好友赚提成，坐拥最高20%收益"));
    heading->setTextColor(ui::Color::blackColor());
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setFont(ui::Font::systemFontOfSize(15));
    down->addSubview(heading);

    const ui::Font font = ui::Font::systemFontOfSize(kRuleFontSize);
    // The first rule starts 15 points under the heading, at 30 + 15 + 15 = 60.
    double y = heading->frame().maxY() + 15;
    double bottom = y;
    for (int i = 0; i < ruleTexts().size(); ++i) {
        auto* bullet = new ui::Label({0, y, kBulletSide, kBulletSide});
        bullet->setText(QStringLiteral("●"));
        bullet->setTextColor(kRuleGray);
        bullet->setFont(font);
        bullet->setTextAlignment(ui::TextAlignment::Right);
        down->addSubview(bullet);

        const double x = bullet->frame().maxX();
        const double width = w - x - 5;
        // Each label's height is the text's bounding height at the label's width, with an
        // effectively unbounded height limit, so no rule is cut off.
        const double height =
            ui::boundingRectWithSize(ruleTexts().at(i), {width, 1e6}, font).height();
        // The text sits 3 points below its bullet's top.
        auto* text = new ui::Label({x, bullet->frame().y() + 3, width, height});
        text->setText(ruleTexts().at(i));
        text->setNumberOfLines(0);
        text->setTextColor(kRuleGray);
        text->setFont(font);
        down->addSubview(text);

        bottom = text->frame().maxY();
        // The fourth rule sits a little closer to the third.
        y = bottom + (i == 2 ? 3 : 5);
    }
    // bottom is the last rule's maxY inside the band, so the band ends exactly there.
    down->setFrame({0, middleView_->frame().maxY(), w, bottom});
    downView_ = down;
    updateContentSize();
}

void InviteFriendVC::updateContentSize() {
    // The content ends 5 points below the band.
    double height = downView_->frame().maxY() + 5;
    // Only a screen exactly 480 points high gets the extra 600 points. Any other height uses the
    // plain sum.
    if (ui::Screen::mainScreen().bounds().height() == kShortScreenHeight)
        height += kShortScreenExtra;
    scrollView_->setContentSize({screenWidth(), height});
}

void InviteFriendVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    postGetMyInvitation();
}

void InviteFriendVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The content size is set again when the page appears, on top of the setting made while
    // building it.
    updateContentSize();
}

void InviteFriendVC::postGetMyInvitation() {
    PMHttpTool::send(
        this, PMHttpTool::Road::Quiet, RequestParams::member(QStringLiteral("myInvitation")),
        {.success =
             [this](const ServerReply& reply) {
                 // Any code other than 1 leaves both totals at "0" with their first captions. No
                 // alert is shown.
                 if (reply.code != 1)
                     return;
                 const MyInvitation invitation(reply.dataObject());
                 BtnFornumOfInvitedFriends_->setTitle(QString::number(invitation.people));
                 BtnFornumOfGoldCoinFromFriends_->setTitle(QString::number(invitation.point));
                 // A count of zero swaps each caption for an invitation to start, for example
                 // "赶紧邀请吧" when no one has been invited yet.
                 LabelFornumOfInvitedFriend_->setText(invitation.people != 0
                                                          ? QStringLiteral("已邀请人数")
                                                          : QStringLiteral("赶紧邀请吧"));
                 LabelForGoldCoinFromFriends_->setText(invitation.point != 0
                                                           ? QStringLiteral("已帮您赚取金币")
                                                           : QStringLiteral("还没人帮您赚钱"));
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void InviteFriendVC::saveImage() {
    // One write at a time: a tap while a save is under way does nothing.
    if (saveTap_.busy())
        return;
    // The album's result is read here and carried into the delayed callback.
    const bool saved = svc::PhotoAlbum::shared().saveImage(QRCodeImageView_->image());
    // The outcome comes back a turn later, as from the album's own queue; the guard spans it.
    ns::Dispatch::main(this, PMHttpTool::offRoad({this, saveTap_},
                                                 [this, saved] { imageDidFinishSaving(saved); }));
}

void InviteFriendVC::imageDidFinishSaving(bool saved) {
    // A failed save changes nothing, so the code can be tapped again.
    if (!saved)
        return;
    // After one successful save the code no longer takes taps while the page lasts.
    QRCodeImageView_->setUserInteractionEnabled(false);
    HUDNotice::showSuccess(QStringLiteral("成功保存到相册"));
}

void InviteFriendVC::onClickedShareLink() {
    // The copied link is the same one the QR code carries.
    svc::Clipboard::setString(InvitationLink::forStoredMember());
    HUDNotice::showSuccess(QStringLiteral("复制成功"));
}

void InviteFriendVC::onClickedNumOfInvited() {
    // The new page is titled here. Without a navigation controller nothing is shown.
    auto screen = std::make_shared<InvitedFriendsDetailVC>();
    screen->setTitle(QStringLiteral("已邀请人数"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void InviteFriendVC::onClickedGoldCoinsFromFriends() {
    auto screen = std::make_shared<GoldCoinsFromFriendsVC>();
    screen->setTitle(QStringLiteral("邀请金币奖励明细"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void InviteFriendVC::onClickedShareToSnS() {
    const QString nickName =
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::nickName).value_or(QString());
    // Without a stored nickname the title is empty, so the chat and QQ entries go out with no
    // title.
    const QString title = nickName.isEmpty() ? QString() : nickName + QStringLiteral("喊你来赚钱");
    const QString link = InvitationLink::forStoredMember();
    const QString textA = QStringLiteral("你看你看，真的有钱赚呢，快点来试试，赚钱吃大餐咯。");
    const QString textB = QStringLiteral("钱来了请伸手，超好赚的app，你一定要放在手机里。");
    const QString textW =
        QStringLiteral("哇偶，@朗卡 答问卷可以赚钱呢！刚刚get到在朗卡赚钱的新技能——小伙伴也可以帮忙"
                       "赚钱哦！戳这里 %1")
            .arg(link);
    const QImage icon = ui::Image::imageNamed(QStringLiteral("AppIcon")).toQImage();

    using Platform = svc::SocialClient::SharePlatform;
    svc::SocialClient::SharePanel panel;
    panel.shareImage = icon;
    // Five platforms are offered, and each gets its own entry in contents. Chat and QQ use textA
    // with the title, Timeline and Qzone use textB without one, and Weibo uses textW, which
    // already contains the link, together with the app icon.
    panel.platforms = {Platform::WechatSession, Platform::WechatTimeline, Platform::QQ,
                       Platform::Weibo, Platform::Qzone};
    panel.contents = {
        {Platform::WechatSession, link, title, textA, {}, false},
        {Platform::WechatTimeline, link, {}, textB, {}, false},
        {Platform::QQ, link, title, textA, {}, false},
        {Platform::Qzone, link, {}, textB, {}, false},
        {Platform::Weibo, link, {}, textW, icon, true},
    };
    // The panel is presented with an empty second argument.
    svc::SocialClient::shared().presentSharePanel(panel, {});
}
