/*
 * Builds one group's page from a segment header and one shared table whose rows switch with
 * currenSegmentIndex_. viewDidLoad sets the group id, the header and the table, then shows the
 * opener's segment on the header. SegmentedLists holds one ListPager per segment and calls
 * sendList for each load. handleListReply lets the pager route the reply, and takeRows turns its
 * list into frames kept in that segment's own FrameRows. The table then reloads, and an empty
 * segment shows the picture behind the rows. The follow-up segment uses FurtherInfoCellFrame rows;
 * the other two share topicRows.
 */
#include "community/OverViewForOneGroup.h"

#include "common/widgets/AppColors.h"
#include "community/DiscussionDetailVC.h"
#include "community/FurtherInforCell.h"
#include "community/ReplyRelatedCell.h"
#include "community/VoteDetailVC2.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kHeaderHeight = 60;
constexpr double kBarsAndHeader = 124; // status and navigation bar, and the header
constexpr double kDefaultRowHeight = 100;
constexpr double kPictureY = 100;
constexpr double kPictureSide = 100;
constexpr double kPictureLabelGap = 5;
constexpr double kPictureLabelWidth = 300;
constexpr double kPictureLabelHeight = 40;
constexpr double kPictureTextSize = 13;

// What each segment asks for.
const std::array<QString, 3> kActions = {QStringLiteral("getReplyingTopics"),
                                         QStringLiteral("getAskingList"),
                                         QStringLiteral("getRepliedTopics")};

ui::Rect screenBounds() {
    return ui::Screen::mainScreen().bounds();
}

} // namespace

void OverViewForOneGroup::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double w = screenBounds().width();
    // This must come before any list is sent, because sendList and the pushed detail pages read
    // currentBBSID_ rather than the group.
    currentBBSID_ = QString::number(discussionGroup_.bid);
    segementHeader_ = new ThreeSegmentHeaderForGroup({0, 0, w, kHeaderHeight});
    segementHeader_->setDelegate(this);
    view()->addSubview(segementHeader_);
    setupTableView();
    // This comes after setupTableView, because a segment choice that reaches hasSelectedSegIndex
    // needs lists_, the table and the picture.
    segementHeader_->setShowIndex(segmentIndex_);
}

void OverViewForOneGroup::setupTableView() {
    const ui::Rect screen = screenBounds();
    tableView_ =
        new ui::TableView({0, kHeaderHeight, screen.width(), screen.height() - kBarsAndHeader},
                          ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setRowHeight(kDefaultRowHeight);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
    // Made here so that reloadTable and nothingToShowWithString always find the picture.
    setupTableBackgroundView();
    // The strips belong to the table, which belongs to this page's view: their actions never
    // outlive the page or its pagers.
    lists_ = std::make_unique<SegmentedLists>(
        std::vector<SegmentedLists::List>{{tableView_, QStringLiteral("暂时没有可回复话题")},
                                          {tableView_, QStringLiteral("暂时没有追问话题")},
                                          {tableView_, QStringLiteral("暂时没有已回复话题")}},
        [this](int segment, const ListPager::Ticket& ticket) { sendList(segment, ticket); },
        currenSegmentIndex_);
}

void OverViewForOneGroup::setupTableBackgroundView() {
    const ui::Rect table = tableView_->frame();
    const double centreX = table.width() / 2;
    // It matches the table's size at the content origin, so it scrolls with the rows. The picture
    // sits 100 below its top and the label 5 under the picture, both centred at half the table's
    // width (160 for a 320-wide table).
    nothingToShowView_ = new ui::View({0, 0, table.width(), table.height()});
    // It takes no touches, so taps and pulls pass through to the table.
    nothingToShowView_->setUserInteractionEnabled(false);
    nothingToShow_ = new ui::ImageView({0, kPictureY, kPictureSide, kPictureSide});
    nothingToShow_->setImage(ui::Image::imageNamed(QStringLiteral("nothingToShow")));
    nothingToShow_->setCenter({centreX, nothingToShow_->center().y});
    nothingToShowView_->addSubview(nothingToShow_);
    nothingToShowLabel_ = new ui::Label({0, nothingToShow_->frame().maxY() + kPictureLabelGap,
                                         kPictureLabelWidth, kPictureLabelHeight});
    nothingToShowLabel_->setCenter({centreX, nothingToShowLabel_->center().y});
    nothingToShowLabel_->setTextAlignment(ui::TextAlignment::Center);
    nothingToShowLabel_->setFont(ui::Font::boldSystemFontOfSize(kPictureTextSize));
    nothingToShowView_->addSubview(nothingToShowLabel_);
    nothingToShowView_->setHidden(true);
    // Behind the rows, in the table's content, so that a pull still reaches the table.
    tableView_->addSubview(nothingToShowView_);
}

// Segments and loading.

void OverViewForOneGroup::hasSelectedSegIndex(int index) {
    // An index outside the segments lists_ knows is ignored.
    if (!lists_->has(index))
        return;
    // Order matters here: show the segment, switch the index the data source reads, reload with
    // that segment's kept rows and the picture hidden, then begin refreshing.
    lists_->show(index);
    currenSegmentIndex_ = index;
    reloadTable();
    pager(index).beginRefreshing();
}

void OverViewForOneGroup::headerRefresh() {
    pager(currenSegmentIndex_).headerRefresh();
}

void OverViewForOneGroup::sendList(int segment, const ListPager::Ticket& ticket) {
    // Without a token the ticket is failed at once, so the pager still ends its refresh.
    if (!Config::token()) {
        pager(segment).failed(ticket);
        return;
    }
    // The segment picks the action from kActions, whose order follows the segments: replying,
    // asking, replied.
    const auto params = RequestParams::member(kActions[std::size_t(segment)])
                            .add(QStringLiteral("bid"), currentBBSID_)
                            .add(QStringLiteral("offset"), ListPager::offset(ticket, RowsPerPage))
                            .add(QStringLiteral("rows"), RowsPerPage);
    // A reply that comes while the page's views are torn down (the page itself still held)
    // changes nothing: the table and its strips are gone.
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, params,
        pager(segment).outcomes(ticket,
                                {.success =
                                     [this, segment, ticket](const ServerReply& reply) {
                                         if (tableView_)
                                             handleListReply(segment, ticket, reply);
                                     },
                                 .transportFailed = PMHttpTool::TransportFailed::Notice},
                                *this));
}

void OverViewForOneGroup::handleListReply(int segment, const ListPager::Ticket& ticket,
                                          const ServerReply& reply) {
    ListPager::RouteOptions options;
    options.listKey = QStringLiteral("list");
    options.fullPage = RowsPerPage;
    // Nothing from the first row on: the list is empty now.
    options.emptyOnNoMore = true;
    const auto routed = pager(segment).route(
        ticket, reply, [&](const QJsonArray& list) { takeRows(segment, ticket.replace, list); },
        options);
    // A segment that is not shown keeps whatever route stored but leaves the table alone, since
    // the table is showing another segment's rows.
    if (routed == ListPager::Routed::Superseded || !lists_->isShown(segment))
        return;
    // The alert names follow-ups for the asking segment and topics for the other two.
    if (routed == ListPager::Routed::Other)
        showAlertMessage(reply.refusalText(segment == ThreeSegmentHeaderForGroup::AskingSegment
                                               ? QStringLiteral("获取追问失败")
                                               : QStringLiteral("获取话题失败")));
    // reloadTable hides the picture first. It comes back only when the segment has no row, with
    // that segment's own empty text.
    reloadTable();
    if (rowCount(segment) == 0)
        nothingToShowWithString(lists_->emptyText(segment));
}

void OverViewForOneGroup::takeRows(int segment, bool replace, const QJsonArray& list) {
    // Row frames are laid out for the table's current width as the rows are taken.
    const double width = tableView_->frame().width();
    if (segment == ThreeSegmentHeaderForGroup::AskingSegment) {
        // ticket.replace decides whether take replaces the kept rows or adds to them.
        furtherInforM_.take(list, replace, [width](const QJsonObject& item) {
            FurtherInfoCellFrame row;
            row.setFurtherInfor(AskingFurtherInforModel::modelWithDic(item), width);
            return row;
        });
        return;
    }
    topicRows(segment).take(list, replace, [width](const QJsonObject& item) {
        ReplyRelatedCellFrame row;
        row.setTopic(Topic::modelWithDic(item), width);
        return row;
    });
}

int OverViewForOneGroup::rowCount(int segment) const {
    // Returns zero before lists_ exists: the table already has this page as its data source before
    // setupTableView creates lists_.
    if (!lists_ || !lists_->has(segment))
        return 0;
    if (segment == ThreeSegmentHeaderForGroup::AskingSegment)
        return furtherInforM_.count();
    return topicRows(segment).count();
}

FrameRows<ReplyRelatedCellFrame>& OverViewForOneGroup::topicRows(int segment) {
    // Any segment other than the replying one maps to repliedM_, so callers check for the asking
    // segment first.
    return segment == ThreeSegmentHeaderForGroup::ReplyingSegment ? waitingForReplyM_ : repliedM_;
}

const FrameRows<ReplyRelatedCellFrame>& OverViewForOneGroup::topicRows(int segment) const {
    return segment == ThreeSegmentHeaderForGroup::ReplyingSegment ? waitingForReplyM_ : repliedM_;
}

// The empty-list picture.

void OverViewForOneGroup::reloadTable() {
    // Hidden before every reload, so a list that gained rows never shows the picture over them.
    nothingToShowView_->setHidden(true);
    tableView_->reloadData();
}

void OverViewForOneGroup::nothingToShowWithString(const QString& text) {
    nothingToShowLabel_->setText(text);
    nothingToShowView_->setHidden(false);
}

// The table.

int OverViewForOneGroup::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    // The one table serves all segments: counts, cells, heights and taps all read
    // currenSegmentIndex_.
    return rowCount(currenSegmentIndex_);
}

ui::TableViewCell* OverViewForOneGroup::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                       const ui::IndexPath& path) {
    if (currenSegmentIndex_ == ThreeSegmentHeaderForGroup::AskingSegment) {
        FurtherInforCell* cell = FurtherInforCell::cellWithTableView(tableView);
        cell->setCellFrame(furtherInforM_.at(path));
        return cell;
    }
    ReplyRelatedCell* cell = ReplyRelatedCell::cellWithTableView(tableView);
    cell->setCellFrame(topicRows(currenSegmentIndex_).at(path));
    return cell;
}

double OverViewForOneGroup::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                             const ui::IndexPath& path) {
    if (currenSegmentIndex_ == ThreeSegmentHeaderForGroup::AskingSegment)
        return furtherInforM_.height(path);
    return topicRows(currenSegmentIndex_).height(path);
}

void OverViewForOneGroup::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                           const ui::IndexPath& path) {
    auto* nav = navigationController();
    // Outside a navigation controller, a tap opens nothing.
    if (!nav)
        return;
    if (currenSegmentIndex_ == ThreeSegmentHeaderForGroup::AskingSegment) {
        const AskingFurtherInforModel& asking = furtherInforM_.at(path).furtherInfor();
        // A follow-up opens its thread by parent id, with the model itself, the group id and its
        // pid.
        nav->pushViewController(
            std::make_shared<DiscussionDetailVC>(QString::number(asking.parent_id), asking,
                                                 currentBBSID_, asking.pid),
            true);
        return;
    }
    const Topic& topic = topicRows(currenSegmentIndex_).at(path).topic();
    // A topic opens the topic's page with the group id.
    nav->pushViewController(std::make_shared<VoteDetailVC2>(topic, currentBBSID_), true);
}
