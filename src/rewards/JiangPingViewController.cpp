/*
 * Builds and drives the prize tab: a two-segment header above two stacked lists of the same frame,
 * a prize grid and an exchange-history table, of which showSegment leaves only one visible.
 * SegmentedLists hands each load ticket to loadCatalogue or loadHistory by segment, and each reply
 * comes back through takeCatalogue or takeHistory. Those route it via the list's pager into
 * dataArray_ or dataArray2_, which the data-source methods read. Each appearance refreshes the
 * shown list and, for a member, stores the exchange information that prize taps and forms rely on.
 * Taps on prizes open a form by type; taps on history rows fold them open one at a time and can
 * share a prize.
 */
#include "rewards/JiangPingViewController.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/HUDNotice.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "rewards/BigPrizeCollectionCell.h"
#include "rewards/CustomLayout.h"
#include "rewards/ExchangeInfor.h"
#include "rewards/LipingViewController.h"
#include "rewards/PhoneNumViewController.h"
#include "rewards/QBiViewController.h"
#include "rewards/SectionSepCollectionCell.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/SmallPrizeCollectionCell.h"
#include "rewards/ZhiFuBaoViewController.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// One page name for both beginPage in viewWillAppear and endPage in viewWillDisappear, so the two
// analytics calls always pair up.
const QString kAnalyticsPage = QStringLiteral("JiangPin");
// The reuse identifiers are registered with their cell classes in viewDidLoad and dequeued by the
// same strings, so each must match in both places.
const QString kBigCell = QStringLiteral("BigPrizeCollectionCell");
const QString kSmallCell = QStringLiteral("SmallPrizeCollectionCell");
const QString kBandCell = QStringLiteral("SectionSepCollectionCell");
// The lists start at this height and also subtract it from their own height, so changing it moves
// and resizes both.
constexpr double kHeaderHeight = 60;

// Every log-in guard in this file asks only whether Config holds a token.
bool hasToken() {
    return Config::token().has_value();
}

// Returns an empty QString when the key is not stored, so the share texts are built without a
// value rather than failing.
QString storedText(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}

} // namespace

JiangPingViewController::JiangPingViewController() = default;
JiangPingViewController::~JiangPingViewController() = default;

void JiangPingViewController::viewDidLoad() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    view()->setBackgroundColor(AppColors::band);
    segementHeader_ = new TwoSegementHeader({0, 0, screen.width(), kHeaderHeight});
    segementHeader_->setDelegate(this);
    view()->addSubview(segementHeader_);

    BaseViewController::viewDidLoad();
    disableLeftBackItem(); // the root of its tab

    // The list fills what is left under the header, above the tab bar and bars; if the screen were
    // 667 tall, the tab bar 49 and the bars 64, it would be 667 − 49 − 60 − 64 = 494 tall.
    const ui::Rect listFrame{0, kHeaderHeight, screen.width(),
                             screen.height() - AppLook::tabBarHeight - kHeaderHeight -
                                 AppLook::barsHeight};
    // The grid is handed its CustomLayout to own.
    collectionView_ = new ui::CollectionView(listFrame, std::make_unique<CustomLayout>());
    collectionView_->setBackgroundColor(AppColors::hairLine);
    collectionView_->registerClass<BigPrizeCollectionCell>(kBigCell);
    collectionView_->registerClass<SmallPrizeCollectionCell>(kSmallCell);
    collectionView_->registerClass<SectionSepCollectionCell>(kBandCell);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    view()->addSubview(collectionView_);

    // Same frame as the grid: the two lists overlap and only their hidden flags decide which one
    // shows.
    tableView_ = new ui::TableView(listFrame, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(AppColors::band);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Hidden from the start because currenSegmentIndex_ starts on the prize segment.
    tableView_->setHidden(true);
    view()->addSubview(tableView_);

    // The pagers' strips belong to the lists, which belong to this screen's view.
    // Each list has its own view, so a list not shown keeps its loads.
    lists_ = std::make_unique<SegmentedLists>(
        std::vector<SegmentedLists::List>{{collectionView_, {}}, {tableView_, {}}},
        [this](int segment, const ListPager::Ticket& ticket) {
            // Only the record segment loads the history; any other segment index loads the
            // catalogue.
            if (segment == TwoSegementHeader::RecordSegment)
                loadHistory(ticket);
            else
                loadCatalogue(ticket);
        },
        currenSegmentIndex_, SegmentedLists::Hidden::KeepLoads);
    // Both pagers are attached here, before the refresh header of the grid is looked up below,
    // which is why that lookup may be null and is checked.
    prizePager().attach();
    historyPager().attach();
    if (auto* header = kit::RefreshHeader::headerOf(collectionView_))
        header->setBackgroundColor(AppColors::band);

    // One member never sees another's exchanges: when a log-in ends the history is dropped.
    // The segment stays for the same member's return; the tab shell starts the tab over for
    // anyone else (startOverForNextMember).
    ns::UserDefaults::standardUserDefaults().addObserver(this, keys::token,
                                                         [this](const auto&, const auto& newValue) {
                                                             // Only a token that is cleared drops the history; a
                                                             // new or changed token leaves it in place.
                                                             if (!newValue)
                                                                 forgetHistory();
                                                         });
}

// Before the view has loaded there is no header, list or pager to reset, so nothing is done.
void JiangPingViewController::startOverForNextMember() {
    if (!isViewLoaded())
        return;
    // The history is dropped whichever segment is shown, then the header is moved back to the
    // catalogue only if it is elsewhere.
    forgetHistory();
    if (currenSegmentIndex_ != TwoSegementHeader::PrizeSegment)
        segementHeader_->setShowIndex(TwoSegementHeader::PrizeSegment);
}

void JiangPingViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
    // Checked before the refresh below, so a history load is never started for a member whose
    // token is gone.
    if (currenSegmentIndex_ == TwoSegementHeader::RecordSegment && !hasToken()) {
        // The member logged out elsewhere: back to the catalogue, nothing sent without a token.
        segementHeader_->setShowIndex(TwoSegementHeader::PrizeSegment);
    }
    // Every appearance reloads whichever list is shown from its first page.
    shownPager().headerRefresh();
}

void JiangPingViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The exchange information is asked for only with a token, and each time the tab has appeared.
    if (hasToken())
        getInfoForExchange();
}

void JiangPingViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

ListPager& JiangPingViewController::shownPager() {
    return lists_->shownPager();
}

// ---- segments --------------------------------------------------------------------------------

void JiangPingViewController::hasSelectedSegIndex(int index) {
    // The history needs a log-in: without a token the log-in screen is presented and both the
    // stored index and the header go back to the catalogue, so nothing is asked for.
    if (index == TwoSegementHeader::RecordSegment) {
        if (!hasToken()) {
            presenLoginViewController();
            currenSegmentIndex_ = TwoSegementHeader::PrizeSegment;
            segementHeader_->setShowIndex(TwoSegementHeader::PrizeSegment);
            return;
        }
        // adddFooter only re-attaches the history pager before the segment is shown.
        adddFooter();
        showSegment(index);
        // The table is redrawn from the rows already held, then a first-page load is begun.
        tableView_->reloadData();
        historyPager().beginRefreshing();
    } else if (index == TwoSegementHeader::PrizeSegment) {
        // Switching to the catalogue starts no load; the grid is only redrawn from dataArray_.
        showSegment(index);
        collectionView_->reloadData();
    }
}

// The index is stored first, and both hidden flags are derived from it, so any index other than
// the two segments hides both lists.
void JiangPingViewController::showSegment(int index) {
    currenSegmentIndex_ = index;
    lists_->show(index);
    collectionView_->setHidden(index != TwoSegementHeader::PrizeSegment);
    tableView_->setHidden(index != TwoSegementHeader::RecordSegment);
}

void JiangPingViewController::adddFooter() {
    historyPager().attach();
}

// ---- paging ----------------------------------------------------------------------------------

void JiangPingViewController::headerRefresh() {
    shownPager().headerRefresh();
}

void JiangPingViewController::footerRefresh() {
    shownPager().footerRefresh();
}

// `replace` picks the first page through the header refresh; otherwise the next page through the
// footer refresh.
void JiangPingViewController::loadData(bool replace) {
    if (replace)
        headerRefresh();
    else
        footerRefresh();
}

// The offset is worked out by ListPager from the ticket and the page size of 14, so a catalogue
// page is always asked for in rows of CatalogueRows.
void JiangPingViewController::loadCatalogue(const ListPager::Ticket& ticket) {
    const RequestParams params =
        RequestParams::device(QStringLiteral("getPrizeList"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, CatalogueRows))
            .add(QStringLiteral("rows"), CatalogueRows);
    // Only the success handler is supplied; prizePager().outcomes builds the rest of the outcomes
    // from the ticket.
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, params,
        prizePager().outcomes(ticket, {.success = [this, ticket](const ServerReply& reply) {
                                  takeCatalogue(ticket, reply);
                              }}));
}

void JiangPingViewController::takeCatalogue(const ListPager::Ticket& ticket,
                                            const ServerReply& reply) {
    ListPager::RouteOptions options;
    // With emptyOnNoMore, a page that brings nothing more is handled as an empty result.
    options.emptyOnNoMore = true;
    // The catalogue keeps its footer: a further pull asks for the same page again.
    options.keepFooterOnNoMore = true;
    options.noMoreNotice = QStringLiteral("没有更多记录");
    options.noticeView = view();
    // The lambda is called by route with the reply's items; route's verdict is kept to decide on
    // the alert below.
    const auto routed = prizePager().route(
        ticket, reply,
        [&](const QJsonArray& items) {
            // A first-page ticket replaces the grid's models; any later page appends to them.
            if (ticket.replace)
                dataArray_.clear();
            // Items that are not JSON objects are skipped without a notice.
            for (const QJsonValue& item : items)
                if (item.isObject())
                    PrizeSlots::append(dataArray_, JiangPingModel::modelWithDic(item.toObject()));
            collectionView_->reloadData();
        },
        options);
    // Only a reply routed as Other raises an alert, with the server's refusal text or the fallback
    // message.
    if (routed == ListPager::Routed::Other)
        showAlertMessage(reply.refusalText(QStringLiteral("获取奖品失败")));
}

void JiangPingViewController::loadHistory(const ListPager::Ticket& ticket) {
    // Without a token the ticket is failed at once, so the pager ends this load and no member
    // request is sent.
    if (!hasToken()) {
        historyPager().failed(ticket);
        return;
    }
    const RequestParams params =
        RequestParams::member(QStringLiteral("myExchangedHistory"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, HistoryRows))
            .add(QStringLiteral("rows"), HistoryRows);
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, params,
        historyPager().outcomes(ticket, {.success = [this, ticket](const ServerReply& reply) {
                                    takeHistory(ticket, reply);
                                }}));
}

void JiangPingViewController::takeHistory(const ListPager::Ticket& ticket,
                                          const ServerReply& reply) {
    ListPager::RouteOptions options;
    options.emptyOnNoMore = true;
    options.noMoreNotice = QStringLiteral("没有记录");
    options.noticeView = view();
    const auto routed = historyPager().route(
        ticket, reply,
        [&](const QJsonArray& items) {
            // Rows are measured against the table's current width, read once for the whole page.
            const double width = tableView_->frame().width();
            // take replaces all rows on a first-page ticket and appends otherwise, building one
            // measured frame per item.
            dataArray2_.take(items, ticket.replace, [width](const QJsonObject& item) {
                ExchangedPrizeFrame frame;
                frame.setExchangedPrizeM(PrizeModel::modelWithDic(item), width);
                return frame;
            });
            tableView_->reloadData();
        },
        options);
    // An empty history says so once, with the "no more" notice; a refusal with its own words.
    if (routed == ListPager::Routed::Other)
        showAlertMessage(reply.refusalText(QStringLiteral("获取兑换记录失败")));
}

void JiangPingViewController::forgetHistory() {
    // The pager is invalidated as well as the rows cleared, and the table is redrawn, so nothing
    // of the departed member stays on screen.
    historyPager().invalidate();
    dataArray2_.clear();
    tableView_->reloadData();
}

void JiangPingViewController::showNotice(const QString& text) {
    // Every short notice of this screen is shown over this view, below its centre.
    HUDNotice::showText(text, view(), HUDNotice::TextMargin, HUDNotice::TextBelowCentre, 2);
}

// ---- the grid --------------------------------------------------------------------------------

int JiangPingViewController::collectionViewNumberOfItemsInSection(ui::CollectionView*, int) {
    // The count is the size of dataArray_ itself; which rows are bands is decided by
    // PrizeSlots::kindAt from the row alone.
    return int(dataArray_.size());
}

ui::CollectionViewCell*
JiangPingViewController::collectionViewCellForItemAtIndexPath(ui::CollectionView* view,
                                                              const ui::IndexPath& path) {
    // The slot kind comes from the row index alone, not from the model in that row.
    switch (PrizeSlots::kindAt(path.row)) {
    case PrizeSlots::Kind::Band:
        return view->dequeueReusableCellWithReuseIdentifier(kBandCell, path);
    case PrizeSlots::Kind::Featured:
    case PrizeSlots::Kind::Small: {
        // A featured slot gets the big cell, a small slot the small one.
        const bool featured = PrizeSlots::kindAt(path.row) == PrizeSlots::Kind::Featured;
        // The cast takes for granted that the cells registered under both identifiers are
        // PrizeTiles.
        auto* tile = static_cast<PrizeTile*>(
            view->dequeueReusableCellWithReuseIdentifier(featured ? kBigCell : kSmallCell, path));
        tile->setPrizeModel(dataArray_[std::size_t(path.row)]);
        return tile;
    }
    }
    // Reached only for a kind the switch does not list.
    return nullptr;
}

void JiangPingViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView*,
                                                                     const ui::IndexPath& path) {
    // Rows outside dataArray_ and band slots are ignored before any model is read.
    if (path.row < 0 || path.row >= int(dataArray_.size()) ||
        PrizeSlots::kindAt(path.row) == PrizeSlots::Kind::Band)
        return; // a band is no prize
    const JiangPingModel prize = dataArray_[std::size_t(path.row)];
    // The checks run in order log-in, coins, stock: a visitor is sent to log in before hearing
    // about coins.
    if (!hasToken()) {
        presenLoginViewController();
        return;
    }
    // The balance is the one stored by getInfoForExchange; with 500 stored and a prize at 800
    // points, the notice to earn more coins shows and no form opens.
    if (ExchangeInfor::storedBalance() < prize.point) {
        showNotice(QStringLiteral("赚点金币再来"));
        return;
    }
    // A prize with nothing remaining, or a negative count, is reported out of stock.
    if (prize.remaining() <= 0) {
        showNotice(QStringLiteral("暂时缺货"));
        return;
    }
    openForm(prize);
}

void JiangPingViewController::openForm(const JiangPingModel& prize) {
    std::shared_ptr<ExchangeFormViewController> form;
    // The model's integer type is cast to PrizeType; a value outside the listed cases leaves
    // `form` empty.
    switch (PrizeType(prize.type)) {
    case PrizeType::QBi:
        form = std::make_shared<QBiViewController>();
        break;
    case PrizeType::PhoneCredit:
        form = std::make_shared<PhoneNumViewController>();
        break;
    case PrizeType::Gift:
        form = std::make_shared<LipingViewController>();
        break;
    case PrizeType::Alipay:
    case PrizeType::AlipayWithIdCard: {
        auto alipay = std::make_shared<ZhiFuBaoViewController>();
        // One Alipay form serves both types; only AlipayWithIdCard shows the ID-card row.
        alipay->setShowIDCard(PrizeType(prize.type) == PrizeType::AlipayWithIdCard);
        form = alipay;
        break;
    }
    case PrizeType::Goods:
        form = std::make_shared<ShiWuViewController>();
        break;
    }
    if (!form)
        return; // a type this version does not know opens nothing
    // The form is given the prize and its title before being pushed, and hides the tab bar once
    // shown.
    form->setModel(prize);
    form->setTitle(QStringLiteral("填写兑换信息"));
    form->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller the form is built but never shown.
    if (auto* nav = navigationController())
        nav->pushViewController(form, true);
}

// ---- the history -----------------------------------------------------------------------------

int JiangPingViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return dataArray2_.count();
}

ui::TableViewCell*
JiangPingViewController::tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                        const ui::IndexPath& path) {
    // This screen becomes the cell's delegate, which is how onClickedToShare is reached from a
    // row.
    ExchangedPrizeCell* cell = ExchangedPrizeCell::cellWithTableView(table);
    cell->setExchangedPrizeFrame(dataArray2_.at(path));
    cell->setDelegate(this);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double JiangPingViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                                 const ui::IndexPath& path) {
    // Each row's height was computed when its frame was built in takeHistory, against the table
    // width of that time.
    return dataArray2_.height(path);
}

void JiangPingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                               const ui::IndexPath& path) {
    // At most one row stays open: the tapped row toggles and every other row closes; with row 2
    // open, a tap on row 4 closes 2 and opens 4, and a second tap on 4 closes all.
    for (int i = 0; i < dataArray2_.count(); ++i)
        dataArray2_.at(i).setExpendOrNot(i == path.row ? !dataArray2_.at(i).ExpendOrNot() : false);
    tableView_->reloadData();
}

// ---- stored exchange information -------------------------------------------------------------

void JiangPingViewController::getInfoForExchange() {
    // A visitor has no exchange information, so nothing is sent.
    if (!hasToken())
        return;
    PMHttpTool::send(this, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("getInfoForExchange")),
                     {.success = [this](const ServerReply& reply) {
                         // A success without the information is refused: nothing stored changes.
                         if (reply.code == 1 && reply.data.isObject()) {
                             // The stored form details and the carried balance are saved and then
                             // synchronized, so forms and the balance check in the grid read the
                             // fresh values.
                             const auto info = ExchangeInfor::modelWithDic(reply.data.toObject());
                             info.storeForExchangeForms();
                             info.storeCarriedBalance();
                             ns::UserDefaults::standardUserDefaults().synchronize();
                             collectionView_->reloadData(); // the prices grey by the fresh balance
                             return;
                         }
                         (new ui::AlertView(QStringLiteral("警告"),
                                            reply.refusalText(QStringLiteral("获取兑换信息失败")),
                                            this, QStringLiteral("确认")))
                             ->show();
                     }});
}

// ---- sharing a received prize ----------------------------------------------------------------

void JiangPingViewController::onClickedToShare(const PrizeModel& model, const ui::Image& image) {
    // The stored nickname opens the title; with none stored the title begins with the rest of the
    // text alone.
    const QString title = QStringLiteral("%1喊你来赚钱").arg(storedText(keys::nickName));
    // The share link is the web host, a fixed path, the stored uid percent-encoded (a uid "a b"
    // becomes "a%20b") and the prize id.
    const QString link = Deployment::webHost() + QStringLiteral("app/showReward?u=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(storedText(keys::uid))) +
                         QStringLiteral("&p=") + QString::number(model.prize_id);
    const QString text =
        QStringLiteral("在朗卡兑换的%1我已经收到喽，听说还有更有level的奖品，你要不要也来试试")
            .arg(model.title);
    const QString weibo =
        QStringLiteral("左眼皮跳跳，桃花木有到，但是朗卡到喽。我在朗卡兑换的%1到喽！"
                       "你们要来试试吗？戳链接赚起来[微笑] @朗卡 %2")
            .arg(model.title, link);
    // The picture is converted once and used both for the panel and for the Weibo entry.
    const QImage picture = image.toQImage();

    using Platform = svc::SocialClient::SharePlatform;
    svc::SocialClient::SharePanel panel;
    panel.shareImage = picture;
    panel.platforms = {Platform::WechatSession, Platform::WechatTimeline, Platform::QQ,
                       Platform::Weibo, Platform::Qzone};
    // Each platform gets its own content; the timeline and Weibo entries carry no title, and Weibo
    // alone carries the picture, the true flag and a text that holds the link itself.
    panel.contents = {
        {Platform::WechatSession, link, title, text, {}, false},
        {Platform::WechatTimeline, link, {}, text, {}, false},
        {Platform::QQ, link, title, text, {}, false},
        {Platform::Qzone, link, title, text, {}, false},
        {Platform::Weibo, link, {}, weibo, picture, true},
    };
    // The outcome of the share changes nothing here.
    svc::SocialClient::shared().presentSharePanel(panel, {});
}
