/*
 * Builds the "me" tab as a grouped table of three sections. Section 0 is one member row whose
 * avatar and nickname are read from user defaults each time the cell is built. Section 1 holds the
 * five menu rows from the parallel lists dataArray_ and iconImageNames_. Section 2 is a single
 * log-out row. Selecting a row pushes a screen through push, or, for log-out, raises a tagged
 * alert whose button 0 runs logOut. Observers on the avatar and nickname keys and every
 * viewDidAppear reload the table, so the member row shows the current stored values.
 */
#include "personal/PersonViewController.h"

#include "common/records/PictureAddress.h"
#include "common/screens/ScreenRoutes.h"
#include "net/UserDefaultsKeys.h"
#include "personal/FeedViewController.h"
#include "personal/InviteFriendVC.h"
#include "personal/ProfileIconCell.h"
#include "personal/SettingViewController.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kHeaderRowHeight = 100;
constexpr double kRowHeight = 50;
// Equals the 20-point header of section 0, which the content inset hides.
constexpr double kHiddenTopBand = 20;
const QString kAnalyticsPage = QStringLiteral("Person");

// An absent key reads as an empty string, which the member row treats as "not set".
QString stored(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}

} // namespace

void PersonViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    ui::NavigationBar::appearance().tintColor = ui::Color::whiteColor();
    // Shows the back button titled "返回" on screens pushed from this tab; it carries no action of
    // its own.
    navigationItem()->setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
        QStringLiteral("返回"), ui::BarButtonItem::Style::Plain, std::function<void()>()));
    disableLeftBackItem();

    tableView_ = new ui::TableView(view()->bounds(), ui::TableViewStyle::Grouped);
    // The first section's top band stays above the view's top, out of sight.
    tableView_->setContentInset({-kHiddenTopBand, 0, 0, 0});
    tableView_->setContentOffset({0, kHiddenTopBand});
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    addFillingView(tableView_);
    // Its order is fixed: row n of section 1 takes entry n here and in iconImageNames_, and the
    // switch in tableViewDidSelectRowAtIndexPath opens screens by the same row numbers.
    dataArray_ = {QStringLiteral("个人资料"), QStringLiteral("兑换信息"),
                  QStringLiteral("邀请好友"), QStringLiteral("系统设置"),
                  QStringLiteral("反馈与建议")};
    iconImageNames_ = {
        QStringLiteral("Profile_PersonDetailIcon"), QStringLiteral("Profile_ExchangInfor"),
        QStringLiteral("Profile_FriendsInvitation"), QStringLiteral("Profile_AccountSetting"),
        QStringLiteral("Profile_Feedback")};
    // A log-in's summary may arrive after the page showed: the member's row follows it, once
    // the writes of the moment are done (a log-in's end removes the nickname before the avatar).
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    // The reload is sent to the main queue with this page as context, and it is skipped once the
    // view is gone.
    const auto reloadMember = [this](const auto&, const auto&) {
        ns::Dispatch::main(this, [this] {
            if (!isViewGone())
                tableView_->reloadData();
        });
    };
    defaults.addObserver(this, keys::hostAvatar, reloadMember);
    defaults.addObserver(this, keys::nickName, reloadMember);
}

void PersonViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
}

void PersonViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    tableView_->reloadData();
}

void PersonViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

int PersonViewController::tableViewNumberOfRowsInSection(ui::TableView*, int section) {
    // Sections 0 and 2 each have exactly one row.
    return section == 1 ? int(dataArray_.size()) : 1;
}

ui::TableViewCell* PersonViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                        const ui::IndexPath& path) {
    if (path.section == 0) {
        auto* cell = ProfileIconCell::cellWithTableView(tableView);
        const QString avatar = stored(keys::hostAvatar);
        // An empty avatar gives an empty URL, so only the "HostAvatar" placeholder shows.
        kit::setImageWithURL(cell->AvatarImageView(),
                             avatar.isEmpty() ? QUrl() : PictureAddress::avatar(avatar),
                             ui::Image::imageNamed(QStringLiteral("HostAvatar")));
        cell->nicknameLabel()->setText(stored(keys::nickName));
        cell->nicknameLabel()->setFont(ui::Font::systemFontOfSize(17));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    // Menu and log-out cells use separate reuse identifiers, so a log-out cell's centred text and
    // plain look are never reused for a menu row.
    const QString identifier =
        path.section == 1 ? QStringLiteral("menu") : QStringLiteral("logout");
    auto* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (path.section == 1) {
        // QStringList::value returns an empty string for an out-of-range row instead of failing.
        cell->textLabel()->setText(dataArray_.value(path.row));
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
        cell->imageView()->setImage(ui::Image::imageNamed(iconImageNames_.value(path.row)));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    } else {
        cell->textLabel()->setText(QStringLiteral("退出登录"));
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
    }
    return cell;
}

double PersonViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                              const ui::IndexPath& path) {
    return path.section == 0 ? kHeaderRowHeight : kRowHeight;
}

double PersonViewController::tableViewHeightForHeaderInSection(ui::TableView*, int section) {
    // The 20 points of section 0 are the band that the content inset hides; the other sections get
    // a 5-point gap.
    return section == 0 ? 20 : 5;
}

void PersonViewController::push(const std::shared_ptr<ui::ViewController>& screen,
                                const QString& title) {
    // An empty title leaves the pushed screen's own title in place, as the invite row does.
    if (!title.isEmpty())
        screen->setTitle(title);
    screen->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller nothing is pushed.
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void PersonViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                            const ui::IndexPath& path) {
    if (path.section == 0) {
        push(ScreenRoutes::makeAccountDetailViewController(), QStringLiteral("个人中心"));
        return;
    }
    if (path.section == 2) {
        auto* alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("您真的要退出吗？"),
                                        this, QStringLiteral("确认"), {QStringLiteral("再玩一会")});
        // The tag lets alertViewClickedButtonAtIndex tell this alert apart from alerts handled by
        // BaseViewController.
        alert->setTag(LogOutAlertTag);
        alert->show();
        return;
    }
    switch (path.row) {
    case 0:
        push(std::make_shared<persondetailViewController>(), QStringLiteral("个人资料"));
        break;
    case 1:
        push(ScreenRoutes::exchangeInfo(), QStringLiteral("兑换信息"));
        break;
    case 2:
        push(std::make_shared<InviteFriendVC>(), QString());
        break;
    case 3:
        push(std::make_shared<SettingViewController>(), QStringLiteral("系统设置"));
        break;
    case 4:
        push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
        break;
    default:
        break;
    }
}

void PersonViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                         int buttonIndex) {
    if (alertView->tag() == LogOutAlertTag) {
        // Button 0 logs out; any other button only closes the alert.
        if (buttonIndex == 0)
            logOut();
        return;
    }
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}

void PersonViewController::logOut() {
    // The login is forgotten first, then the tab shell is sent home, and only then is the log-in
    // screen presented.
    forgetLogin();
    ns::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("PresentNewView"),
                                                                 QStringLiteral("BackToHome"));
    // Over the tab shell: the log-in screen's "返回" leaves a visitor who can browse.
    presenLoginViewController();
}
