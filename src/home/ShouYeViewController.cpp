/*
 * Runs the home tab's root screen. loadView builds the buttons group once. Each appearance
 * rebuilds the header and bar items for the current log-in state. For a member, it observes the
 * stored survey_point and news_num values and then requests the "myHome" summary, whose stored
 * figures reach those observers and animate the coin count and the notice badge. For a visitor, it
 * requests "home" to fill the visitor header's counter and ticker. The "PresentNewView"
 * notification, posted by this screen and by others, routes to survey and gold-coin screens.
 * Menus, pushed screens and the share panel hang off the bar and header buttons.
 */
#include "home/ShouYeViewController.h"

#include "common/records/GetSelfBasicInfoModel.h"
#include "common/records/InvitationLink.h"
#include "common/records/StoredCount.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/IWPopMenu.h"
#include "common/widgets/NSStringExtension.h"
#include "common/widgets/XJBarButtonItem.h"
#include "home/ActivityViewController.h"
#include "home/ExchangeADModel.h"
#include "home/HomeLook.h"
#include "home/InviteMenuView.h"
#include "home/MarqueeListView.h"
#include "home/TopViewForAnonymous.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/CountingLabel.h"
#include "platform/services/Analytics.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserAgent.h"

#include <QJsonArray>

namespace {
// Observed in viewDidLoad and posted by viewDidAppear and the two survey handlers; PresentNewView
// handles it.
const QString kPresentNewView = QStringLiteral("PresentNewView");
const QString kAnalyticsPage = QStringLiteral("ShouYe");

constexpr double kButtonsTop = HomeLook::kHeaderHeight + 15;
constexpr double kButtonsHeight = 135;
constexpr double kCountSeconds = 1.0;
constexpr double kFadeSeconds = 1.0;

// The notification item is laid out from these sizes in setupNavigationItems.
constexpr ui::Size kNotificationIconSize{24, 24};
constexpr ui::Size kNotiBadgeSize{15, 16};
constexpr double kNotiBadgeGap = 2;
constexpr double kNotiBadgeTop = -5;
constexpr double kNotiBadgeFontSize = 12;
constexpr ui::Size kInviteIconSize{24, 22};
// Counts of 10 or more show the three-point badge image instead of a number.
constexpr int kManyFrom = 10;

constexpr double kMenuMargin = 15;
constexpr double kMenuTop = 74;
constexpr double kMenuWidth = 80;
constexpr double kNotificationMenuHeight = 84.5;
constexpr double kInviteMenuHeight = 80.5;

double screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

QString stringOf(const std::optional<ns::DefaultsValue>& value) {
    // A missing value, or one that is not text, yields an empty string.
    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QString();
}

// A text key is removed rather than set to an empty text.
void store(ns::UserDefaults& defaults, const QString& key, const QString& value) {
    if (value.isEmpty())
        defaults.removeObjectForKey(key);
    else
        defaults.setObject(value, key);
}
} // namespace

ShouYeViewController::ShouYeViewController() = default;

ShouYeViewController::~ShouYeViewController() {
    // Both registrations capture this in their callbacks, so they are dropped before the
    // controller goes.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    ns::UserDefaults::standardUserDefaults().removeObserver(this);
}

// ---- building --------------------------------------------------------------------------------

void ShouYeViewController::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(AppColors::band);
    // Built once per loaded view; only its counts are refreshed on later appearances.
    auto* buttons = new ButtonsGroupView({0, kButtonsTop, screenWidth(), kButtonsHeight});
    view()->addSubview(buttons);
    buttons->setDelegate(this);
    buttonsGroupView_ = buttons;
}

void ShouYeViewController::viewDidLoad() {
    // The inherited set-up is skipped on purpose: the root of the home tab has no back button.
    setTitle(QStringLiteral("朗卡"));
    // Registered once per load and removed only in the destructor, so the screen reacts to the
    // notification even while hidden.
    ns::NotificationCenter::defaultCenter().addObserver(
        this, kPresentNewView, [this](const ns::Notification& n) { PresentNewView(n); });
    webViewChangeUserAgent();
}

void ShouYeViewController::webViewChangeUserAgent() {
    // The suffix is the app's short version from the bundle.
    ui::UserAgent::registerDefaultWithSuffix(ns::Bundle::shortVersion());
}

// ---- appearing -------------------------------------------------------------------------------

void ShouYeViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);

    const bool member = Config::token().has_value();
    if (member) {
        // Drops the registrations of an earlier appearance first, so returning to the screen never
        // registers twice.
        stopObservingCounts();
        auto& defaults = ns::UserDefaults::standardUserDefaults();
        defaults.addObserver(this, keys::survey_point,
                             [this](const auto& oldValue, const auto& newValue) {
                                 observeSurveyPoint(oldValue, newValue);
                             });
        defaults.addObserver(this, keys::news_num,
                             [this](const auto& oldValue, const auto& newValue) {
                                 observeNewsNum(oldValue, newValue);
                             });
        observingCounts_ = true;
        // Called after the observers are in place, so the figures it stores reach
        // observeSurveyPoint and observeNewsNum.
        postStartGetMySelfInfo();
    } else {
        getInforForAnonymous();
    }
    // Rebuilt on every appearance because the log-in state may have changed since the last one.
    setupTopView();
    if (auto* nav = navigationController())
        nav->navigationBar()->setBackgroundColor(AppColors::red);
    setupNavigationItems();
    // Refreshes the group from what is already stored, before any reply arrives.
    buttonsGroupView_->updateCountNummber();

    const int iconBadge = ui::Application::sharedApplication().applicationIconBadgeNumber();
    // A badge of zero does not clear hasNotificationToShow_; only opening the notifications does.
    if (iconBadge >= 1)
        hasNotificationToShow_ = true;
    updateBadgeNumForNoti(iconBadge);
}

void ShouYeViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (const auto activity = Config::aPNSActivity()) {
        // The stored push activity is posted once and then removed, so it does not fire again on
        // the next appearance.
        ns::NotificationCenter::defaultCenter().postNotificationName(kPresentNewView, *activity);
        Config::removeAPNSActivity();
    }
    const auto choice = Config::afterNewFeatureShow();
    if (choice == QStringLiteral("AfterNFShowLogin"))
        presenLoginViewController();
    else if (choice == QStringLiteral("AfterNFShowRegister"))
        presenRegisterViewController();
    // Removed whatever it was, so the log-in or register screen opens at most once.
    Config::removeAfterNewFeatureShow();
}

void ShouYeViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

void ShouYeViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Counts are only observed while the screen is on display.
    stopObservingCounts();
}

void ShouYeViewController::stopObservingCounts() {
    // The flag makes repeated calls harmless and keeps removeObserver from running without a
    // matching add.
    if (!observingCounts_)
        return;
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    defaults.removeObserver(this, keys::survey_point);
    defaults.removeObserver(this, keys::news_num);
    observingCounts_ = false;
}

// ---- header and bar --------------------------------------------------------------------------

void ShouYeViewController::setupTopView() {
    const ui::Rect frame{0, 0, screenWidth(), HomeLook::kHeaderHeight};
    // The old header is removed before the new one is added; numLabel_ and addLabel_ are repointed
    // to the new header's labels.
    if (topView_)
        topView_->removeFromSuperview();
    if (Config::token()) {
        auto* top = new TopViewForLoginUser(frame);
        top->setDelegate(this);
        top->inviteBtn()->addTarget([this] { onClickedInviteFriend(); },
                                    ui::ControlEvent::TouchUpInside);
        view()->addSubview(top);
        numLabel_ = top->numLabel();
        addLabel_ = top->addLabel();
        topViewForAnonymous_ = nullptr;
        topView_ = top;
    } else {
        auto* top = new TopViewForAnonymous(frame);
        view()->addSubview(top);
        topViewForAnonymous_ = top;
        numLabel_ = top->numLabel();
        // The visitor header has no "+N" label, so observeSurveyPoint only animates the count for
        // it.
        addLabel_ = nullptr;
        topView_ = top;
    }
}

void ShouYeViewController::setupNavigationItems() {
    // The items of the previous appearance live until the bar has let their views go: an item
    // owns its custom view, and the bar lets go of the old views only while it shows the new
    // items.
    const std::vector<std::shared_ptr<ui::BarButtonItem>> previous = {
        navigationItem()->leftBarButtonItem(), navigationItem()->rightBarButtonItem()};
    if (!Config::token()) {
        // Visitors get no left item and a "登录" item on the right.
        navigationItem()->setLeftBarButtonItem(nullptr);
        navigationItem()->setRightBarButtonItem(std::make_shared<XJBarButtonItem>(
            QStringLiteral("登录"), ui::BarButtonItem::Style::Plain,
            [this] { presenLoginViewController(); }));
        return;
    }
    // The badge stands out of the icon's top right corner. Views here clip their subviews, so
    // icon and badge lie side by side in one item view, the icon centred in it as it would be
    // alone.
    const double overhang = -kNotiBadgeTop;
    auto* item =
        new ui::View({0, 0, kNotificationIconSize.width + kNotiBadgeGap + kNotiBadgeSize.width,
                      kNotificationIconSize.height + 2 * overhang});
    auto* icon =
        new ui::Button({0, overhang, kNotificationIconSize.width, kNotificationIconSize.height});
    icon->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("NotificationIcon")));
    icon->addTarget([this] { onClickedNotification(); }, ui::ControlEvent::TouchUpInside);
    icon->setObjectName(QStringLiteral("notificationIcon"));
    item->addSubview(icon);
    auto* badge =
        new ui::Button({icon->frame().maxX() + kNotiBadgeGap, icon->frame().y() + kNotiBadgeTop,
                        kNotiBadgeSize.width, kNotiBadgeSize.height});
    badge->setBackgroundColor(ui::Color::clearColor());
    badge->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("YellowBadgeBG")));
    badge->setTitleColor(AppColors::red);
    badge->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(kNotiBadgeFontSize));
    badge->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    badge->setObjectName(QStringLiteral("notificationBadge"));
    item->addSubview(badge);
    // Kept so updateBadgeNumForNoti can change the badge later; it is replaced with each rebuild.
    badgeNumForNoti_ = badge;
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(item));

    auto* invite = new ui::Button({0, 0, kInviteIconSize.width, kInviteIconSize.height});
    invite->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("InviteFriendIcon")));
    invite->addTarget([this] { onClickedSocialRelation(); }, ui::ControlEvent::TouchUpInside);
    invite->setObjectName(QStringLiteral("inviteIcon"));
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(invite));
}

void ShouYeViewController::updateBadgeNumForNoti(int n) {
    // Visitors have no badge.
    if (!badgeNumForNoti_)
        return;
    // Zero and negative counts hide the badge.
    if (n < 1) {
        badgeNumForNoti_->setHidden(true);
        return;
    }
    badgeNumForNoti_->setHidden(false);
    // Also shows the notification dot of a menu that is already open.
    if (badgeBtnForNotification_)
        badgeBtnForNotification_->setHidden(false);
    // For example, 3 shows "3" on the yellow background, while 12 shows no title on the
    // three-point image.
    if (n < kManyFrom) {
        badgeNumForNoti_->setTitle(QString::number(n));
        badgeNumForNoti_->setBackgroundImage(
            ui::Image::imageNamed(QStringLiteral("YellowBadgeBG")));
    } else {
        badgeNumForNoti_->setTitle(QString());
        badgeNumForNoti_->setBackgroundImage(
            ui::Image::imageNamed(QStringLiteral("Home_YellowBadgeThreePoint")));
    }
}

// ---- requests --------------------------------------------------------------------------------

bool ShouYeViewController::userLoginStatusCheck() {
    if (Config::token())
        return true;
    // Without a token, the log-in screen opens and the caller stops.
    presenLoginViewController();
    return false;
}

void ShouYeViewController::postStartGetMySelfInfo() {
    if (!Config::token())
        return;
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, RequestParams::member(QStringLiteral("myHome")),
        {.success =
             [this](const ServerReply& reply) {
                 // A success without its summary is no summary: nothing stored changes.
                 if (reply.code != 1 || !reply.data.isObject())
                     return;
                 const auto info = GetSelfBasicInfoModel::modelWithDic(reply.dataObject());
                 auto& defaults = ns::UserDefaults::standardUserDefaults();
                 // An empty avatar or uid removes its key instead of storing an empty text.
                 store(defaults, keys::hostAvatar, info.avatar);
                 defaults.setObject(QString::number(info.grade), keys::grade);
                 // While the observers are registered, storing a changed survey_point or news_num
                 // runs observeSurveyPoint or observeNewsNum.
                 defaults.setObject(QString::number(info.survey_point), keys::survey_point);
                 defaults.setObject(QString::number(info.survey_num), keys::survey_num);
                 defaults.setObject(QString::number(info.activity_num), keys::activity_num);
                 defaults.setObject(QString::number(info.bbs_num), keys::bbs_num);
                 defaults.setObject(QString::number(info.survey_pc_num), keys::survey_pc_num);
                 defaults.setObject(QString::number(info.news_num), keys::news_num);
                 store(defaults, keys::uid, info.uid);
                 defaults.synchronize();
                 if (buttonsGroupView_)
                     buttonsGroupView_->updateCountNummber();
             },
         .loginLost = PMHttpTool::LoginLost::Silent,
         .onLoginLost =
             [this](const ServerReply& reply) {
                 // The first failure of the page's life stays silent.
                 if (++failureCount_ > 1)
                     showAlertLoginFailure(reply);
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void ShouYeViewController::getInforForAnonymous() {
    PMHttpTool::send(
        this, PMHttpTool::Road::OwnClient, RequestParams::device(QStringLiteral("home")),
        {.success =
             [this](const ServerReply& reply) {
                 if (reply.code != 1)
                     return;
                 // The figures belong to the visitor header; one replaced meanwhile takes nothing.
                 TopViewForAnonymous* header = topViewForAnonymous_;
                 if (!header)
                     return;
                 const QJsonObject data = reply.dataObject();
                 // Counts up from 0 over one second on every reply, even when the figure has not
                 // changed.
                 header->numLabel()->countFrom(
                     0, double(ns::Json::integer(data.value(QStringLiteral("users_num")))),
                     kCountSeconds);
                 MarqueeListView* ticker = header->prizeExchangeADView();
                 // The ticker is filled once; a later reply keeps the titles it already has.
                 if (!ticker || !ticker->titlesGroup().empty())
                     return;
                 std::vector<ExchangeADModel> items;
                 for (const QJsonValue& value :
                      data.value(QStringLiteral("exchange_list")).toArray()) {
                     ExchangeADModel item(value.toObject());
                     // An entry with nickname N, point 100 and prize X gives
                     // "N用户,刚使用了100金币兑换了“X”".
                     item.advertisingStr = QStringLiteral("%1用户,刚使用了%2金币兑换了“%3”")
                                               .arg(item.nickname, item.point, item.prize);
                     items.push_back(std::move(item));
                 }
                 ticker->setTitlesGroup(std::move(items));
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

// ---- counts ----------------------------------------------------------------------------------

void ShouYeViewController::observeSurveyPoint(const std::optional<ns::DefaultsValue>& oldValue,
                                              const std::optional<ns::DefaultsValue>& newValue) {
    // A first stored value (no old one) or a removed value starts no animation.
    if (!oldValue || !newValue)
        return;
    const int from = StoredCount::intValue(oldValue);
    const int to = StoredCount::intValue(newValue);
    // A rise from 120 to 150 counts 120 up to 150 and shows "+30". Equal or lower values just set
    // the formatted number without animation.
    if (to > from) {
        if (numLabel_)
            numLabel_->countFrom(from, to, kCountSeconds);
        if (addLabel_) {
            addLabel_->setText(QStringLiteral("+%1").arg(to - from));
            // Shown again for each rise, then faded out.
            addLabel_->setAlpha(1);
            QPointer<ui::Label> label = addLabel_;
            ui::Animation::animateWithDuration(kFadeSeconds, [label] {
                if (label)
                    label->setAlpha(0);
            });
        }
    } else if (numLabel_) {
        numLabel_->setText(NSStringExtension::decimalStyleFormatterStringFromInt(to));
    }
}

void ShouYeViewController::observeNewsNum(const std::optional<ns::DefaultsValue>& oldValue,
                                          const std::optional<ns::DefaultsValue>& newValue) {
    if (!oldValue || !newValue)
        return;
    const int from = StoredCount::intValue(oldValue);
    const int to = StoredCount::intValue(newValue);
    // Only rises matter; the badge shows the rise, not the total: 3 to 5 shows 2.
    if (to <= from)
        return;
    hasAnnouncementToShow_ = true;
    updateBadgeNumForNoti(to - from);
}

// ---- menus -----------------------------------------------------------------------------------

InviteMenuView* ShouYeViewController::showMenu(const ui::Rect& rect, const QString& firstTitle,
                                               const QString& secondTitle,
                                               std::function<void()> firstAction,
                                               std::function<void()> secondAction, bool firstDot,
                                               bool secondDot) {
    // The content starts at the origin with the menu's size; IWPopMenu places it at rect.
    auto* content = new InviteMenuView({0, 0, rect.width(), rect.height()});
    content->firstBtn()->setTitle(firstTitle);
    content->secondBtn()->setTitle(secondTitle);
    content->firstBtn()->addTarget(
        [this, firstAction = std::move(firstAction)] {
            // The menu is dismissed before the action runs, so a screen the action pushes is not
            // covered by it.
            if (popMenu_)
                popMenu_->dismiss();
            firstAction();
        },
        ui::ControlEvent::TouchUpInside);
    content->secondBtn()->addTarget(
        [this, secondAction = std::move(secondAction)] {
            if (popMenu_)
                popMenu_->dismiss();
            secondAction();
        },
        ui::ControlEvent::TouchUpInside);
    content->badgeBtnForfirstBtn()->setHidden(!firstDot);
    content->badgeBtnForsecondBtn()->setHidden(!secondDot);

    auto* menu = new IWPopMenu(content);
    menu->setUserInteractionEnabled(true);
    menu->showRect(rect);
    // A new menu replaces the reference to any earlier one.
    popMenu_ = menu;
    return content;
}

void ShouYeViewController::onClickedNotification() {
    if (!userLoginStatusCheck())
        return;
    InviteMenuView* content = showMenu(
        {kMenuMargin, kMenuTop, kMenuWidth, kNotificationMenuHeight}, QStringLiteral("公告"),
        QStringLiteral("通知"), [this] { onClickedSiteAnnouncement(); },
        [this] { onClickedSystemNoti(); }, hasAnnouncementToShow_, hasNotificationToShow_);
    // Kept so that a later updateBadgeNumForNoti can unhide the notification dot while this menu
    // is open.
    badgeBtnForAnnouncement_ = content->badgeBtnForfirstBtn();
    badgeBtnForNotification_ = content->badgeBtnForsecondBtn();
}

void ShouYeViewController::onClickedSocialRelation() {
    // Right-aligned: x is the screen width minus 80 minus 15.
    showMenu(
        {screenWidth() - kMenuWidth - kMenuMargin, kMenuTop, kMenuWidth, kInviteMenuHeight},
        QStringLiteral("邀请"), QStringLiteral("分享"), [this] { onClickedInviteFriend(); },
        [this] { onclickedShareFriend(); }, false, false);
}

// ---- screens opened --------------------------------------------------------------------------

void ShouYeViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // Every pushed screen hides the tab bar.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void ShouYeViewController::onClickedSiteAnnouncement() {
    auto screen = ScreenRoutes::siteAnnouncements();
    screen->setTitle(QStringLiteral("公告"));
    pushScreen(screen);
    // Cleared after opening, so the next menu shows no announcement dot.
    hasAnnouncementToShow_ = false;
}

void ShouYeViewController::onClickedSystemNoti() {
    auto screen = ScreenRoutes::notifications();
    screen->setTitle(QStringLiteral("通知"));
    pushScreen(screen);
    hasNotificationToShow_ = false;
    // Opening notifications also clears the app icon badge and resets the push service's badge.
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
    svc::PushClient::shared().resetBadge();
}

void ShouYeViewController::onClickedInviteFriend() {
    pushScreen(ScreenRoutes::inviteFriend());
}

void ShouYeViewController::onClickedActivityCenter() {
    if (!userLoginStatusCheck())
        return;
    auto screen = std::make_shared<ActivityViewController>();
    screen->setTitle(QStringLiteral("活动中心"));
    pushScreen(screen);
}

void ShouYeViewController::onClickedDisscussionGroup() {
    if (!userLoginStatusCheck())
        return;
    auto screen = ScreenRoutes::discussionGroups();
    screen->setTitle(QStringLiteral("讨论组"));
    pushScreen(screen);
}

void ShouYeViewController::onClickedNumOfGoldCoin() {
    auto screen = ScreenRoutes::goldCoinDetail();
    screen->setTitle(QStringLiteral("金币明细"));
    pushScreen(screen);
}

void ShouYeViewController::onClickedSurveyForPhone() {
    if (!userLoginStatusCheck())
        return;
    // "0" marks the phone list and "1" the computer list. The "ShowSurvey" post reaches
    // PresentNewView here too, which ignores it, since it only acts on "1" and "2".
    Config::setShowWhichSurvey(QStringLiteral("0"));
    ns::NotificationCenter::defaultCenter().postNotificationName(kPresentNewView,
                                                                 QStringLiteral("ShowSurvey"));
}

void ShouYeViewController::onClickedSurveyForComputer() {
    if (!userLoginStatusCheck())
        return;
    Config::setShowWhichSurvey(QStringLiteral("1"));
    ns::NotificationCenter::defaultCenter().postNotificationName(kPresentNewView,
                                                                 QStringLiteral("ShowSurvey"));
}

void ShouYeViewController::PresentNewView(const ns::Notification& notification) {
    // A non-text object is ignored; "1" opens the phone survey route and "2" the gold coin detail.
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString destination = notification.object.toString();
    if (destination == QStringLiteral("1"))
        onClickedSurveyForPhone();
    else if (destination == QStringLiteral("2"))
        onClickedNumOfGoldCoin();
}

// ---- share panel -----------------------------------------------------------------------------

void ShouYeViewController::onclickedShareFriend() {
    const QString balance =
        stringOf(ns::UserDefaults::standardUserDefaults().objectForKey(keys::survey_point));
    QString text;
    QString title;
    // A stored balance of 1 or more gives the boasting text with the balance; anything else,
    // including no stored value, gives the plain invitation.
    if (StoredCount::intValue(balance) >= 1) {
        text =
            QStringLiteral("我有多有钱，%1。嘴巴不要张这么大哟，你也来试试吧说不定比我赚的还多！")
                .arg(balance);
        title = QStringLiteral("我就是来炫下富");
    } else {
        text = QStringLiteral("我正在朗卡答问卷赚钱呢。每份问卷2-600元，快来试试看。");
        title = QStringLiteral("真的超好赚");
    }
    const QString link = InvitationLink::forStoredMember();
    const QImage image = ui::Image::imageNamed(QStringLiteral("AppIcon")).toQImage();
    const QString plain = QStringLiteral("钱来了请伸手，超好赚的app，你一定要放在手机里。");

    using Platform = svc::SocialClient::SharePlatform;
    svc::SocialClient::SharePanel panel;
    panel.shareImage = image;
    panel.platforms = {Platform::WechatSession, Platform::WechatTimeline, Platform::QQ,
                       Platform::Weibo, Platform::Qzone};
    // Each platform gets its own link, title and text; only Weibo carries the image, and its text
    // has the link appended.
    panel.contents = {
        {Platform::WechatSession, link, title, text, {}, false},
        {Platform::WechatTimeline, link, {}, plain, {}, false},
        {Platform::QQ, link, title, text, {}, false},
        {Platform::Qzone, link, QStringLiteral("朗卡"), plain, {}, false},
        {Platform::Weibo, link, {}, text + link, image, true},
    };
    // What the member did with the panel changes nothing here.
    svc::SocialClient::shared().presentSharePanel(panel, {});
}
