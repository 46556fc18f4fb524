/*
 * Runs the account screen: a grouped table with the avatar, nickname, phone and e-mail in section
 * 0, the QQ, WeChat and Weibo bindings in section 1, and the password change in section 2. Loading
 * sends "getBasic" and "mySNSList", and each answer fills its own rows and reloads the table. A
 * tap on section 0 opens an editing screen whose callback writes the new value back into
 * rightDataArraySection1. Binding runs the platform's log-in, then "snsCallback", then a list
 * refresh, and then adopts the platform's picture as the avatar: upload, server update, then
 * deletion of the previous own picture. snsTap_ lets only one binding or unbinding run at a time,
 * and a successful unbinding may end the session.
 */
#include "account/AccountDetailVC.h"

#include "account/AvatarCell.h"
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/PasswordChangeVC.h"
#include "account/SNSBindCell.h"
#include "account/SnsPlatformCode.h"
#include "common/records/GetSelfBasicInfoModel.h"
#include "common/records/PictureAddress.h"
#include "common/records/SocialPicture.h"
#include "common/screens/AvatarAdoption.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppLook.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr double kAvatarRowHeight = 80;
constexpr double kRowHeight = 50;
constexpr double kTitleFontSize = 15;
constexpr double kValueFontSize = 13;
// Row indices in section 0; rightDataArraySection1 holds their values at index row - 1 (nickname
// 0, phone 1, e-mail 2).
constexpr int kNicknameRow = 1;
constexpr int kPhoneRow = 2;
constexpr int kEmailRow = 3;

// The bound label doubles as state: tableViewDidSelectRowAtIndexPath reads it back from the cell
// to choose between unbinding and binding.
const QString kBound = QStringLiteral("取消绑定");
const QString kUnbound = QStringLiteral("绑定");

// The platform of each row of the platform section, in row order.
constexpr int kPlatformRows[] = {SnsPlatformCode::QQNumber, SnsPlatformCode::WeChatNumber,
                                 SnsPlatformCode::WeiboNumber};

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

} // namespace

// ---- Set-up and loading ------------------------------------------------------------------

void AccountDetailVC::loadView() {
    BaseViewController::loadView();
    initTableView();
}

void AccountDetailVC::initTableView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The table fills the screen minus the bars' height.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Grouped);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void AccountDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The two requests are independent; whichever answers first reloads the table on its own.
    postStartGetMySelfInfo();
    postSnsList();
}

void AccountDetailVC::postStartGetMySelfInfo() {
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, RequestParams::member(QStringLiteral("getBasic")),
        {.success =
             [this](const ServerReply& reply) {
                 // A success without the member's record is refused: nothing stored changes.
                 if (reply.code != 1 || !reply.data.isObject()) {
                     // The alert uses the server's refusal text when it gives one, otherwise the
                     // fallback.
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("获取账号信息失败")));
                     return;
                 }
                 const auto model = GetSelfBasicInfoModel::modelWithDic(reply.dataObject());
                 model.storeAccount();
                 // The order nickname, mobile, login_id matches rows 1 to 3 of section 0.
                 rightDataArraySection1 = QStringList{model.nickname, model.mobile, model.login_id};
                 tableView_->reloadData();
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void AccountDetailVC::postSnsList() {
    // The rows keep what they show until the next reload.
    mySNSArry.clear();
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, RequestParams::member(QStringLiteral("mySNSList")),
        {.success =
             [this](const ServerReply& reply) {
                 if (reply.code != 1) {
                     // Code 2 ends silently; any other refusal is shown.
                     if (reply.code != 2)
                         showAlertMessage(reply.refusalText(QStringLiteral("获取绑定账号失败")));
                     return;
                 }
                 // Cleared again so an answer replaces the list, even if another reload's answer
                 // already filled it.
                 mySNSArry.clear();
                 for (const QJsonValue& element : reply.data.toArray())
                     mySNSArry.push_back(MySNS::mySNSWithDic(element.toObject()));
                 // The count is kept as text; unboundDidSucceed reads it back and lowers it.
                 Config::setCurrentSnsAuthedNummber(QString::number(mySNSArry.size()));
                 tableView_->reloadData();
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

// Returns a copy of the first account whose website equals the platform code in decimal, or
// nothing.
std::optional<MySNS> AccountDetailVC::findBindStatusfor(const QString& code) const {
    const auto found = std::find_if(mySNSArry.begin(), mySNSArry.end(),
                                    [&](const MySNS& account) { return account.website == code; });
    if (found == mySNSArry.end())
        return std::nullopt;
    return *found;
}

bool AccountDetailVC::isOwnAvatarName(const QString& name) {
    // Matches only a whole name of 32 lowercase hex digits plus ".jpg"; "me.jpg" does not match.
    static const QRegularExpression own(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{32}\\.jpg")));
    return own.match(name).hasMatch();
}

// ---- Table -------------------------------------------------------------------------------

int AccountDetailVC::numberOfSectionsInTableView(ui::TableView*) {
    // The section count is fixed: avatar and profile, platforms, password.
    return 3;
}

int AccountDetailVC::tableViewNumberOfRowsInSection(ui::TableView*, int section) {
    switch (section) {
    case 0:
        return int(dataArraySection1.size());
    case 1:
        return int(dataArraySection2.size());
    default:
        return int(dataArraySection3.size());
    }
}

ui::TableViewCell* AccountDetailVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& path) {
    ui::TableViewCell* cell = nullptr;
    QString title;
    QString value;
    if (path.section == 0 && path.row == 0) {
        auto* avatarCell = AvatarCell::cellWithTableView(tableView);
        // A missing stored name is passed on as an empty name, and the placeholder image stands in
        // for the address's picture.
        const QString name = store().stringForKey(keys::hostAvatar).value_or(QString());
        kit::setImageWithURL(avatarCell->avatarImageView(), PictureAddress::avatar(name),
                             ui::Image::imageNamed(QStringLiteral("HostAvatar")));
        cell = avatarCell;
        title = dataArraySection1.at(0);
    } else if (path.section == 1) {
        auto* bindCell = SNSBindCell::cellWithTableView(tableView);
        // The row indexes kPlatformRows, so section 1 can hold at most three rows.
        const auto account = findBindStatusfor(QString::number(kPlatformRows[path.row]));
        if (account)
            bindCell->mySNS = account;
        value = account ? kBound : kUnbound;
        cell = bindCell;
        title = dataArraySection2.at(path.row);
    } else {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("setting"));
        if (path.section == 0) {
            title = dataArraySection1.at(path.row);
            // value() gives an empty string until "getBasic" has answered, so rows 1 to 3 show
            // blank values.
            if (rightDataArraySection1)
                value = rightDataArraySection1->value(path.row - 1);
        } else {
            title = dataArraySection3.at(path.row);
        }
    }
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    cell->detailTextLabel()->setText(value);
    cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(kValueFontSize));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double AccountDetailVC::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                         const ui::IndexPath& path) {
    // Only the avatar row is taller: 80 against 50.
    return path.section == 0 && path.row == 0 ? kAvatarRowHeight : kRowHeight;
}

double AccountDetailVC::tableViewHeightForHeaderInSection(ui::TableView*, int section) {
    return section == 0 ? 1 : 5;
}

double AccountDetailVC::tableViewHeightForFooterInSection(ui::TableView*, int) {
    return 0;
}

void AccountDetailVC::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                       const ui::IndexPath& path) {
    if (path.section == 0) {
        if (path.row == 0)
            pushAvatarPage();
        else if (path.row == kNicknameRow)
            pushNicknamePage();
        else if (path.row == kPhoneRow)
            pushPhoneBinding();
        else if (path.row == kEmailRow)
            pushEmailBinding();
        return;
    }
    if (path.section == 2) {
        auto screen = std::make_shared<PasswordChangeVC>();
        screen->setTitle(QStringLiteral("修改密码"));
        if (auto* nav = navigationController())
            nav->pushViewController(screen, true);
        return;
    }
    // A cell the table does not return, for example one scrolled away, ends the tap.
    auto* cell = dynamic_cast<SNSBindCell*>(tableView->cellForRowAtIndexPath(path));
    if (!cell)
        return;
    // Unbinding needs both the bound label and the cell's account. Otherwise the row order (QQ,
    // WeChat, Weibo) picks the platform to bind.
    if (cell->detailTextLabel()->text() == kBound && cell->mySNS)
        postCancelBound(cell->mySNS->website, cell->mySNS->uid);
    else if (path.row == 0)
        bindToQQ();
    else if (path.row == 1)
        bindToWeChat();
    else
        bindToWeibo();
}

void AccountDetailVC::setRowValue(int row, const QString& value) {
    // Before "getBasic" answers there is no list yet, so three empty values are made first; row
    // must be 1 to 3.
    if (!rightDataArraySection1)
        rightDataArraySection1 = QStringList{QString(), QString(), QString()};
    (*rightDataArraySection1)[row - 1] = value;
    tableView_->reloadData();
}

void AccountDetailVC::pushAvatarPage() {
    // The page has stored the new name: the avatar row shows it again.
    auto screen = ScreenRoutes::avatarPage([this](const QString&) { tableView()->reloadData(); });
    screen->setTitle(QStringLiteral("头像"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void AccountDetailVC::pushNicknamePage() {
    // The nickname always reaches user defaults, but the row's value changes only if getBasic's
    // values are already held.
    auto screen = ScreenRoutes::nicknamePage([this](const QString& nickname) {
        ns::UserDefaults::standardUserDefaults().setObject(nickname, keys::nickName);
        if (rightDataArraySection1 && !rightDataArraySection1->isEmpty())
            (*rightDataArraySection1)[0] = nickname;
        tableView()->reloadData();
    });
    screen->setTitle(QStringLiteral("修改昵称"));
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void AccountDetailVC::pushPhoneBinding() {
    // An empty number counts as unbound and selects the binding title.
    const QString number = rightDataArraySection1 ? rightDataArraySection1->value(1) : QString();
    auto screen = std::make_shared<LockPhoneNumViewController>();
    screen->setHasBindPhoneNum(!number.isEmpty());
    screen->setBindedPhoneNum(number);
    screen->setTitle(number.isEmpty() ? QStringLiteral("绑定手机号") : QStringLiteral("手机号码"));
    pushBinding(screen, kPhoneRow);
}

void AccountDetailVC::pushEmailBinding() {
    const QString address = rightDataArraySection1 ? rightDataArraySection1->value(2) : QString();
    auto screen = std::make_shared<LockEmailViewController>();
    screen->setHasBindEmail(!address.isEmpty());
    screen->setBindedEmail(address);
    screen->setTitle(QStringLiteral("绑定邮箱"));
    pushBinding(screen, kEmailRow);
}

void AccountDetailVC::pushBinding(const std::shared_ptr<CodeBindingViewController>& screen,
                                  int row) {
    // The callback holds a weak pointer, so a value arriving after this screen is gone is dropped.
    std::weak_ptr<AccountDetailVC> weak = sharedAs<AccountDetailVC>();
    screen->myBlock = [weak, row](const QString& value) {
        if (auto self = weak.lock())
            self->setRowValue(row, value);
    };
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void AccountDetailVC::reloadAvatarRow() {
    tableView_->reloadData();
}

// ---- Binding a platform ------------------------------------------------------------------

void AccountDetailVC::bindToQQ() {
    startBinding(SnsPlatformCode::QQNumber);
}

void AccountDetailVC::bindToWeChat() {
    startBinding(SnsPlatformCode::WeChatNumber);
}

void AccountDetailVC::bindToWeibo() {
    startBinding(SnsPlatformCode::WeiboNumber);
}

void AccountDetailVC::startBinding(int platformCode) {
    // One binding or unbinding at a time, from the platform's log-in to the server's answer.
    if (snsTap_.busy())
        return;
    // The weak pointer lets the platform's answer outlive the screen without calling into it.
    std::weak_ptr<AccountDetailVC> weak = sharedAs<AccountDetailVC>();
    // The guard spans the platform's log-in: ended at its answer, handed on to "snsCallback".
    svc::SocialClient::shared().loginWithPlatform(
        SnsPlatformCode::platformName(platformCode), this,
        PMHttpTool::offRoad({this, snsTap_},
                            [weak, platformCode](const svc::PlatformLoginResponse& response) {
                                if (auto self = weak.lock())
                                    self->platformLoginDidEnd(platformCode, response);
                            }));
}

void AccountDetailVC::platformLoginDidEnd(int platformCode,
                                          const svc::PlatformLoginResponse& response) {
    // A cancelled or failed platform log-in ends here, without a message.
    if (!response.succeeded())
        return;
    const svc::PlatformAccount& account = response.account;
    // Kept on the screen because the WeChat branch of postStartSns adopts this picture after the
    // server's answer.
    iconUrl = account.iconURL;
    postStartSns(QString::number(platformCode), account.usid, account.accessToken,
                 account.userName);
}

void AccountDetailVC::postStartSns(const QString& code, const QString& uid,
                                   const QString& accessToken, const QString& nickName) {
    // The same guard spans the request. Gender is always sent as "0".
    PMHttpTool::send({this, snsTap_}, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("snsCallback"))
                         .add(QStringLiteral("sns"), code)
                         .add(QStringLiteral("uid"), uid)
                         .add(QStringLiteral("accessToken"), accessToken)
                         .add(QStringLiteral("nickname"), nickName)
                         .add(QStringLiteral("gender"), QStringLiteral("0")),
                     {.success =
                          [this, code](const ServerReply& reply) {
                              if (reply.code != 1) {
                                  showAlert(QStringLiteral("警告"),
                                            reply.refusalText(QStringLiteral("绑定失败")));
                                  return;
                              }
                              // The list is requested again, and the immediate reload redraws the
                              // rows with what is held until that list arrives.
                              postSnsList();
                              tableView_->reloadData();
                              // WeChat's picture comes from its log-in. The other platforms are
                              // asked for a profile, and its "profile_image_url" is used.
                              if (code == SnsPlatformCode::WeChat) {
                                  adoptPictureAt(iconUrl);
                                  return;
                              }
                              std::weak_ptr<AccountDetailVC> weak = sharedAs<AccountDetailVC>();
                              svc::SocialClient::shared().requestUserProfile(
                                  SnsPlatformCode::platformName(code.toInt()),
                                  [weak](const svc::PlatformProfileResponse& response) {
                                      auto self = weak.lock();
                                      // A profile without data adopts nothing; the binding stands.
                                      if (!self || response.data.isEmpty())
                                          return;
                                      self->adoptPictureAt(ns::Json::text(response.data.value(
                                          QStringLiteral("profile_image_url"))));
                                  });
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Notice});
}

// Chain: fetch the picture, upload it through adoption_, then tell the server the new name in
// postUpHeadPicture.
void AccountDetailVC::adoptPictureAt(const QString& url) {
    // A picture that cannot be fetched, read or stored changes nothing: the binding stands.
    SocialPicture::fetch(
        url,
        [this](const ui::Image& image) {
            if (image.isNull())
                return;
            adoption_.upload(image, [this](const QString& name) { postUpHeadPicture(name); });
        },
        this);
}

void AccountDetailVC::postUpHeadPicture(const QString& avatarName) {
    PMHttpTool::send(this, PMHttpTool::Road::OwnClient,
                     AvatarAdoption::updateAvatarParams(avatarName),
                     {.success = [this, avatarName](const ServerReply& reply) {
                         // Code 1 adopts the name and -1 alerts; any other code changes nothing
                         // silently.
                         if (reply.code == 1)
                             avatarDidChange(avatarName);
                         else if (reply.code == -1)
                             showAlert(QStringLiteral("警告"),
                                       reply.refusalText(QStringLiteral("头像更换失败")));
                     }});
}

void AccountDetailVC::avatarDidChange(const QString& avatarName) {
    // The previous name is read before the new one overwrites it, so it can be deleted afterwards.
    deletePicture = store().stringForKey(keys::hostAvatar).value_or(QString());
    store().setObject(avatarName, keys::hostAvatar);
    store().synchronize();
    reloadAvatarRow();
    // Only an object this app uploaded is deleted: the stored name comes from the server.
    if (deletePicture == avatarName || !isOwnAvatarName(deletePicture))
        return;
    // For example, replacing a 32-hex-digit ".jpg" name with a new one deletes the old object,
    // while replacing "me.jpg" deletes nothing.
    adoption_.deleteAvatar(deletePicture);
}

// ---- Unbinding ---------------------------------------------------------------------------

void AccountDetailVC::postCancelBound(const QString& code, const QString& uid) {
    // Refused while a binding or unbinding is under way; the progress overlay is hidden by the
    // settled callback.
    if (snsTap_.busy())
        return;
    kit::ProgressHUD::showHUDAddedTo(tableView_, true);
    PMHttpTool::send(
        {this, snsTap_}, PMHttpTool::Road::OwnClient,
        RequestParams::member(QStringLiteral("snsUnbind"))
            .add(QStringLiteral("sns"), code)
            .add(QStringLiteral("uid"), uid),
        {.success =
             [this, code](const ServerReply& reply) {
                 if (reply.code == 1)
                     unboundDidSucceed(code);
                 else
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("解除绑定失败")));
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .settled = [this] { kit::ProgressHUD::hideAllHUDsForView(tableView_, true); }});
}

void AccountDetailVC::unboundDidSucceed(const QString& code) {
    const std::optional<QString> record = Config::loginRecord();
    // An unreadable or missing count reads as 0. A stored "1" gives count 1, and "0" is stored.
    const int count = int(ns::Json::integer(Config::currentSnsAuthedNummber().value_or(QString())));
    // The count of bound accounts never goes below none.
    Config::setCurrentSnsAuthedNummber(QString::number(std::max(count - 1, 0)));
    // With no log-in record, the session is treated as a platform log-in.
    const bool platformLogin = !record || *record == QStringLiteral("loginBySNS");
    if (!platformLogin) {
        postSnsList();
        tableView_->reloadData();
        return;
    }
    // A count read below 2 means the unbound account was the last one; a matching snsNummber means
    // it was the one logged in with.
    if (count < 2 || Config::snsNummber() == code) {
        // The account the member is logged in with is gone: log out (the presentation forgets
        // the member).
        presenLoginViewController();
        return;
    }
    postSnsList();
}
