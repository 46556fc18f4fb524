/*
 * Shows five fixed labels in a grouped table, with the member's exchange values beside them.
 * viewDidLoad builds the table and its hint header, sends the getInfoForExchange request, and then
 * fills in the labels. The values arrive later in the success handler, which also stores the
 * contact and balance fields and reloads the table. A refused reply raises an alert, and on code
 * -1 its first button opens the log-in screen.
 */
#include "rewards/DuihuanViewController.h"

#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "rewards/ExchangeInfor.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRowHeight = 50;
// The hint's band and the first section's header: the rows start 44 points down. The hint's
// line reaches below 20 points, so the band takes the whole line and the header the rest.
constexpr double kRowsTop = 44;
constexpr double kHintTop = 15;
constexpr double kHintHeight = 15;
constexpr double kOtherSectionHeader = 5;
const QString kCellIdentifier = QStringLiteral("兑换");
} // namespace

void DuihuanViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    createtableView();
    postNet();
    loadData();
}

void DuihuanViewController::createtableView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    tableView_ =
        new ui::TableView({0, 0, screen.width(), screen.height()}, ui::TableViewStyle::Grouped);
    tableView_->setRowHeight(kRowHeight);
    auto* hint = new ui::Label({18, kHintTop, 250, kHintHeight});
    hint->setFont(ui::Font::systemFontOfSize(15));
    hint->setTextColor(ui::Color::lightGrayColor());
    hint->setText(QStringLiteral("兑换奖品时，会自动绑定相关信息"));
    // sizeThatFits may report a line taller than the 15-point label; the larger height is used.
    const double line = std::max(kHintHeight, hint->sizeThatFits({0, 0}).height);
    // The band reaches the bottom of a line of that height centred on the label. For a 20-point
    // line: 15 + (15 + 20) / 2 = 32.5, rounded up to 33.
    const double band = std::ceil(kHintTop + (kHintHeight + line) / 2);
    auto* header = new ui::View({0, 0, screen.width(), band});
    header->addSubview(hint);
    tableView_->setTableHeaderView(header);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    addFillingView(tableView_);
}

void DuihuanViewController::loadData() {
    // The label order matches the key order in postNet, so each label lines up with its value by
    // index.
    dataArray_ = {QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("支付宝"),
                  QStringLiteral("QQ"), QStringLiteral("身份证号")};
    tableView_->reloadData();
}

void DuihuanViewController::postNet() {
    PMHttpTool::send(this, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("getInfoForExchange")),
                     {.success = [this](const ServerReply& reply) {
                         // A success without the information is refused: nothing stored changes.
                         if (reply.code == 1 && reply.data.isObject()) {
                             const QJsonObject data = reply.data.toObject();
                             const auto info = ExchangeInfor::modelWithDic(data);
                             info.storeContacts();
                             info.storeCarriedBalance();
                             // Cleared first, so a second success replaces the values instead of
                             // adding to them.
                             rightDataArray_.clear();
                             // The keys follow the label order: name, address, Alipay, QQ,
                             // identity number.
                             for (const char* key : {"name", "address", "alipay", "qq", "id"})
                                 rightDataArray_ << ns::Json::text(data.value(QLatin1String(key)));
                             tableView_->reloadData();
                             return;
                         }
                         auto* alert = new ui::AlertView(
                             QStringLiteral("警告"),
                             reply.refusalText(QStringLiteral("获取兑换信息失败")), this,
                             QStringLiteral("确认"));
                         if (reply.code == -1)
                             alert->setTag(LoginFailureTag);
                         alert->show();
                     }});
}

int DuihuanViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return int(dataArray_.size());
}

ui::TableViewCell*
DuihuanViewController::tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                      const ui::IndexPath& path) {
    auto* cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
        cell->textLabel()->setTextColor(ui::Color::blackColor());
        cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(13));
        cell->detailTextLabel()->setTextColor(ui::Color::lightGrayColor());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // QStringList::value returns an empty string past the end, so the values stay blank until the
    // reply arrives.
    cell->textLabel()->setText(dataArray_.value(path.row));
    cell->detailTextLabel()->setText(rightDataArray_.value(path.row));
    return cell;
}

double DuihuanViewController::tableViewHeightForHeaderInSection(ui::TableView*, int section) {
    // Section 0's header fills the space from the band down to kRowsTop. With a 33-point band it
    // is 11 points, so the rows start 44 points down.
    return section == 0 ? kRowsTop - tableView_->tableHeaderView()->frame().height()
                        : kOtherSectionHeader;
}

double DuihuanViewController::tableViewHeightForFooterInSection(ui::TableView*, int) {
    // No footers, so only the headers set the space between sections.
    return 0;
}

void DuihuanViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                          int buttonIndex) {
    // Only the first button of the log-in failure alert goes to log-in; every other case goes to
    // the base class.
    if (alertView->tag() == LoginFailureTag && buttonIndex == 0) {
        presenLoginViewController();
        return;
    }
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
