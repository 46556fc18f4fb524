/*
 * Runs the detail screen of a vote topic: a scroll view holds the vote header view and, under it,
 * a table of replies that does not scroll itself, above a comment bar. viewDidLoad builds these
 * and starts the comment pager. Every appearance reloads the topic detail, which rebuilds the
 * header and decides whether the bar shows. The header reports its height back so the table and
 * the content size can follow. A vote goes through VoteCountRule and then either straight to the
 * server or into a composer. The composer entries record which reply is being answered, so that
 * insertAcomment can place the new comment without a reload.
 */
#include "community/VoteDetailVC2.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/HUDNotice.h"
#include "community/ReplyTarget.h"
#include "community/VoteCountRule.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kFooterHeight = 44;
constexpr double kNoticeBelowCentre = 10;
constexpr double kNoticeSeconds = 0.5;
constexpr double kMinTableHeight = 350;
constexpr double kTableExtra = 35;
constexpr double kTableHeaderHeight = 60;
constexpr double kScrollToPostMargin = 100;
constexpr double kScrollBelowAnswer = 40;

} // namespace

// The topic is shared, so each ReplyModel built in showComments refers to this one topic object.
VoteDetailVC2::VoteDetailVC2(const Topic& topic, const QString& bbsID)
    : topic_(std::make_shared<const Topic>(topic)), bbsID_(bbsID) {}

void VoteDetailVC2::viewDidLoad() {
    BaseViewController::viewDidLoad();
    ui::View* root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect b = root->bounds();
    // The scroll area starts above the 44-point bar; placeFooter resizes it when the bar hides or
    // shows.
    scrollView_ = new ui::ScrollView({0, 0, b.width(), b.height() - kFooterHeight});
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                     ui::AutoresizingMask::FlexibleHeight);
    // The content height is a fixed 1000 until setTableHeight or shouldChangeHeaderViewHeight
    // replaces it.
    scrollView_->setContentSize({b.width(), 1000});
    root->addSubview(scrollView_);

    footerToCommentView_ = new ui::View({0, b.height() - kFooterHeight, b.width(), kFooterHeight});
    footerToCommentView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                              ui::AutoresizingMask::FlexibleTopMargin);
    footerToCommentView_->setBackgroundColor(ui::Color::whiteColor());
    auto* line = new ui::View({0, 0, b.width(), 0.5});
    line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    line->setBackgroundColor(AppColors::hairLine);
    footerToCommentView_->addSubview(line);
    auto* comment = new ui::Button({15, 7, b.width() - 30, 30});
    comment->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    comment->setTitle(QStringLiteral("写评论"));
    comment->setTitleColor(ui::Color::colorWithWhite(0.4));
    comment->setBackgroundColor(AppColors::band);
    comment->setCornerRadius(4);
    comment->addTarget([this] { onClickedToComment(); }, ui::ControlEvent::TouchUpInside);
    footerToCommentView_->addSubview(comment);
    root->addSubview(footerToCommentView_);
    // Hidden while the first detail is under way: it may show an open vote. The detail's answer
    // (or its failure) shows it.
    placeFooter(false);

    // The pager calls back with a ticket for each page. attach must come before beginRefreshing so
    // that the first page request has somewhere to land.
    pager_ = std::make_unique<ListPager>(scrollView_, [this](const ListPager::Ticket& ticket) {
        loadCommentDataForTopicWithID(ticket);
    });
    pager_->attach();
    pager_->beginRefreshing();
    // A comment cell's reply request arrives as a notification whose object is a map of
    // ReplyTarget keys.
    ns::NotificationCenter::defaultCenter().addObserver(
        this, ReplyTarget::NormalCommentReply,
        [this](const ns::Notification& n) { normalCommentReply(n.object.toMap()); });
    // Set only by shouldScrollToFirstCell and used once by showComments.
    scrollToFirst_ = false;
}

void VoteDetailVC2::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The detail is fetched on every appearance, so vote results are current after returning from
    // a composer.
    loadDataForOneTopicWithID(QString::number(topic_->tid));
}

void VoteDetailVC2::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // needRefresh_ is set by topicComposer and cleared by answerComposer, so only a topic comment
    // restarts the comment list here.
    if (needRefresh_)
        pager_->beginRefreshing();
}

// After a vote, the guard is the vote's own tap, so the vote button stays busy until this detail
// settles.
void VoteDetailVC2::loadDataForOneTopicWithID(const QString& tid, TapGuard* guard) {
    PMHttpTool::send(
        guard ? PMHttpTool::Owner{this, *guard} : PMHttpTool::Owner{this}, PMHttpTool::Road::Quiet,
        RequestParams::member(QStringLiteral("getTopicDetail")).add(QStringLiteral("tid"), tid),
        {.success =
             [this](const ServerReply& reply) {
                 // Any other code leaves the header as it was.
                 if (reply.code == 1)
                     showTopicDetail(reply.data.toObject());
             },
         .loginLost = PMHttpTool::LoginLost::FirstAlertOnly,
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .settled = [this] { placeFooterWithoutDetail(); }});
}

void VoteDetailVC2::placeFooterWithoutDetail() {
    // Without any detail there is no open vote to wait for: the member may comment. After a
    // detail (this reply's or an earlier one), the bar stays as that detail left it.
    if (!topicDetailShown_)
        placeFooter(true);
}

// The frame is built from the model first, so the header view gets measured content.
void VoteDetailVC2::showTopicDetail(const QJsonObject& data) {
    VoteHeaderCellFrame frame;
    frame.setVoteHeaderModel(VoteHeaderModel::modelWithDic(data));
    const VoteHeaderModel& model = frame.voteHeaderModel();
    topicDetailShown_ = true;
    // The bar hides only while the detail shows a vote that is not finished.
    placeFooter(!(model.showsVote() && model.finish == 0));
    // The header view is created once, as wide as the scroll view, and later details reuse it.
    if (!voteHeaderView_) {
        voteHeaderView_ = new VoteHeaderView({0, 0, scrollView_->bounds().width(), 0});
        scrollView_->addSubview(voteHeaderView_);
    }
    voteHeaderView_->setVoteHeaderFrame(frame);
    voteHeaderView_->setDelegate(this);
}

// Each page asks for RowsPerPage rows from an offset the pager derives from the ticket.
void VoteDetailVC2::loadCommentDataForTopicWithID(const ListPager::Ticket& ticket) {
    PMHttpTool::send(
        this, PMHttpTool::Road::OwnClient,
        RequestParams::member(QStringLiteral("getComments"))
            .add(QStringLiteral("tid"), topic_->tid)
            .add(QStringLiteral("offset"), ListPager::offset(ticket, RowsPerPage))
            .add(QStringLiteral("rows"), RowsPerPage),
        pager_->outcomes(
            ticket,
            {.success =
                 [this, ticket](const ServerReply& reply) {
                     ListPager::RouteOptions options;
                     // Every answer but a page and an expired log-in ends the replies.
                     options.isNoMore = [](int code) { return code != -1; };
                     const auto routed = pager_->route(
                         ticket, reply,
                         [&](const QJsonArray& items) { showComments(ticket, items); }, options);
                     // When the server reports no comments at all, the table is still built so
                     // that the comment band shows.
                     if (routed == ListPager::Routed::NoMore && dataSource_.empty() && !tableView_)
                         setupTableView();
                     // The log-in alert appears only for the first lost log-in; its tag is what
                     // alertViewClickedButtonAtIndex reacts to.
                     if (routed != ListPager::Routed::Other || !firstLoginLost())
                         return;
                     showAlert(QStringLiteral("警告"),
                               reply.refusalText(QStringLiteral("登录已失效，请重新登录")),
                               {QStringLiteral("确认")}, LoginExpiredAlertTag);
                 }},
            *this));
}

void VoteDetailVC2::showComments(const ListPager::Ticket& ticket, const QJsonArray& data) {
    // A replacing ticket, the first page, starts the store over.
    if (ticket.replace) {
        dataSource_.clear();
        // Room for the first page and as many rows again: the pages after it add their rows
        // without moving the stored ones, and the store doubles from there.
        dataSource_.reserve(2 * int(data.size()));
    }
    // The rows sit under the 60-point band of the table's header: counted here, so that the last
    // reply is not cut off.
    double height = !ticket.replace && tableView_ && !dataSource_.empty()
                        ? tableView_->frame().height()
                        : kTableHeaderHeight;
    // Each reply is kept once, by its frame.
    for (const QJsonValue& item : data) {
        // Items that are not objects are skipped, and their height is not counted.
        if (!item.isObject())
            continue;
        ReplyCellFrame frame;
        frame.setReplyModel(ReplyModel::modelWithDic(item.toObject(), bbsID_, topic_));
        height += frame.cellHeight();
        dataSource_.append(std::move(frame));
    }
    if (!tableView_)
        setupTableView();
    tableView_->reloadData();
    // Example: a first page of 3 rows of 100 gives 60 + 300 = 360, which is over 350, so the table
    // is 395 high; a shorter total keeps the table at 350.
    setTableHeight(height > kMinTableHeight ? height + kTableExtra : kMinTableHeight);
    // Once the header is taller than the screen minus 100 points, the view scrolls to half the
    // header's height, and only once per request.
    if (scrollToFirst_ &&
        headerViewHeight_ > ui::Screen::mainScreen().bounds().height() - kScrollToPostMargin) {
        scrollView_->setContentOffset({0, headerViewHeight_ * 0.5}, true);
        scrollToFirst_ = false;
    }
}

// The content size follows the table's bottom, so every height change must go through here.
void VoteDetailVC2::setTableHeight(double height) {
    ui::Rect frame = tableView_->frame();
    frame.size.height = height;
    tableView_->setFrame(frame);
    // The table stands under the header, however far the header has measured yet.
    scrollView_->setContentSize({scrollView_->bounds().width(), frame.maxY()});
}

// The table sits at the header's bottom, or at 0 if no header exists yet. Its own scrolling is
// off, so the outer scroll view moves everything.
void VoteDetailVC2::setupTableView() {
    const double w = ui::Screen::mainScreen().bounds().width();
    const double top = voteHeaderView_ ? voteHeaderView_->frame().maxY() : 0;
    tableView_ = new ui::TableView(
        {0, top, w - 5, ui::Screen::mainScreen().bounds().height() - AppLook::barsHeight});
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setScrollEnabled(false);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);

    // The band and its lines as wide as the table, which narrows its header to its own width; the
    // caption keeps its place on the screen.
    const double bandWidth = tableView_->frame().width();
    auto* band = new ui::View({0, 0, bandWidth, kTableHeaderHeight});
    band->setBackgroundColor(AppColors::band);
    // The line is centred in the 60-point band: 30 minus half its 0.5 thickness.
    auto* line = new ui::View({0, 29.75, bandWidth, 0.5});
    line->setBackgroundColor(AppColors::hairLine);
    band->addSubview(line);
    auto* label = new ui::Label({w / 2 - 30, 30 - 11.5, 60, 23});
    label->setText(QStringLiteral("评论区"));
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(ui::Color::colorWithWhite(0.67));
    label->setTextAlignment(ui::TextAlignment::Center);
    // The caption's band-coloured background covers the middle line, so the line breaks under the
    // caption.
    label->setBackgroundColor(AppColors::band);
    band->addSubview(label);
    auto* bottom = new ui::View({0, 59.5, bandWidth, 0.5});
    bottom->setBackgroundColor(AppColors::hairLine);
    band->addSubview(bottom);
    tableView_->setTableHeaderView(band);
    scrollView_->addSubview(tableView_);
}

int VoteDetailVC2::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    // Row count and heights come from the stored frames, so reloadData must follow each change to
    // dataSource_.
    return dataSource_.count();
}

ui::TableViewCell* VoteDetailVC2::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& path) {
    ReplyCell* cell = ReplyCell::cellWithTableView(tableView);
    cell->setCurrentRowInTableView(path.row);
    cell->setReplyCellFrame(dataSource_.at(path));
    cell->setDelegate(this);
    return cell;
}

double VoteDetailVC2::tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) {
    return dataSource_.height(path);
}

// The base class handles the alert first; the log-in alert then replaces the screens with the
// start page.
void VoteDetailVC2::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView->tag() == LoginExpiredAlertTag)
        showStartPageAsRoot();
}

// With a view 667 high, the scroll area is 623 with the bar and 667 without it.
void VoteDetailVC2::placeFooter(bool showsBar) {
    const ui::Rect b = view()->bounds();
    footerToCommentView_->setHidden(!showsBar);
    ui::Rect area = scrollView_->frame();
    area.size.height = showsBar ? b.height() - kFooterHeight : b.height();
    scrollView_->setFrame(area);
}

// The table moves to the header's new bottom. Its height is read before the move, but the move
// does not change it.
void VoteDetailVC2::shouldChangeHeaderViewHeight(double height) {
    headerViewHeight_ = height;
    const double table = tableView_ ? tableView_->frame().height() : 0;
    if (tableView_) {
        ui::Rect frame = tableView_->frame();
        frame.origin.y = voteHeaderView_->frame().maxY();
        tableView_->setFrame(frame);
    }
    // Example: a 400-point table under a 500-point header gives 935. That is taller than a
    // 667-point screen, so the content becomes 935.
    const double sum = table + height + kTableExtra;
    double content = scrollView_->contentSize().height;
    if (sum > ui::Screen::mainScreen().bounds().height())
        content = sum;
    // The bars take part of the screen, so a page shorter than the screen may still pass the
    // scrolling area: the content always reaches the table's bottom.
    if (tableView_)
        content = std::max(content, tableView_->frame().maxY());
    scrollView_->setContentSize({scrollView_->bounds().width(), content});
}

void VoteDetailVC2::onClickedVote(const std::vector<VoteModel>& chosen, const QString&) {
    // voteTap_ stays busy from the bbsVote request through the detail reload it triggers.
    if (voteTap_.busy())
        return; // the vote and the detail it asks for are under way
    const VoteHeaderModel& model = voteHeaderView_->voteHeaderFrame().voteHeaderModel();
    const VoteCountRule rule =
        VoteCountRule::check(model.type, model.min_num, model.max_num, int(chosen.size()));
    if (rule.outcome == VoteCountRule::Outcome::Tell) {
        showAlertMessage(rule.message);
        return;
    }
    // Outcome::Nothing ends the vote without a message.
    if (rule.outcome != VoteCountRule::Outcome::Vote)
        return;
    std::vector<VoteChoice> vote;
    for (const VoteModel& option : chosen)
        vote.push_back(VoteChoice::fromOption(option));
    const QString pollID = QString::number(model.poll_id);
    // A vote that needs a reply goes into the comment composer, which carries the choices.
    // Otherwise the choices are posted at once.
    if (model.is_reply != 0)
        replyWithVote(vote, pollID);
    else
        sendBBSVoteWithPollID(pollID, vote);
}

void VoteDetailVC2::sendBBSVoteWithPollID(const QString& pollID,
                                          const std::vector<VoteChoice>& vote) {
    // The success handler reloads the detail with the same tap guard, so the header shows the new
    // results before another vote can start.
    PMHttpTool::send({this, voteTap_}, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("bbsVote"))
                         .add(QStringLiteral("poll_id"), pollID)
                         .addFreeJson(QStringLiteral("checked"), VoteChoice::toJson(vote)),
                     {.success =
                          [this](const ServerReply&) {
                              loadDataForOneTopicWithID(QString::number(topic_->tid), &voteTap_);
                          },
                      .refusal = QStringLiteral("投票失败"),
                      .loginLost = PMHttpTool::LoginLost::FirstAlertOnly,
                      .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void VoteDetailVC2::showAlertMessage(const QString& text) {
    // A short notice, 10 points below the centre of the view, shown for half a second.
    HUDNotice::showText(text, view(), HUDNotice::TextMargin, kNoticeBelowCentre, kNoticeSeconds);
}

// ---- Composer entries ---------------------------------------------------------------------------

std::shared_ptr<IWComposeViewController> VoteDetailVC2::topicComposer() {
    // A top-level comment has parent and target ids of "0". When a header exists, it also takes
    // the vote frame, the only-me setting and the expected response format.
    auto composer = std::make_shared<IWComposeViewController>();
    composer->titleString = QStringLiteral("写评论");
    composer->placeHolder = QStringLiteral("写评论");
    composer->parent_id = QStringLiteral("0");
    composer->to_pid = QStringLiteral("0");
    composer->bbsID = bbsID_;
    composer->tid = QString::number(topic_->tid);
    composer->hasToVote = false;
    composer->setDelegate(this, this);
    composer->needRefresh = true;
    composer->replyType = IWComposeViewController::TopicComment;
    if (voteHeaderView_) {
        const VoteHeaderCellFrame& frame = voteHeaderView_->voteHeaderFrame();
        composer->show_only_me = frame.voteHeaderModel().show_only_me;
        composer->voteHeaderFrame = frame;
        composer->pregModel = frame.voteHeaderModel().response_format;
    }
    // Returning from this composer restarts the comment list in viewDidAppear.
    needRefresh_ = true;
    return composer;
}

std::shared_ptr<IWComposeViewController> VoteDetailVC2::answerComposer(const QString& toName) {
    // An answer does not reload the list; insertAcomment can place it in the stored rows using the
    // ids recorded by the callers.
    auto composer = std::make_shared<IWComposeViewController>();
    composer->titleString = QStringLiteral("回复");
    composer->placeHolder = QStringLiteral("回复%1").arg(toName);
    composer->toName = toName;
    composer->tid = QString::number(topic_->tid);
    composer->setDelegate(this, this);
    composer->needRefresh = false;
    needRefresh_ = false;
    return composer;
}

void VoteDetailVC2::offerComposer(std::shared_ptr<IWComposeViewController> composer) {
    // saveComposeVC_ keeps a reference to the offered composer.
    saveComposeVC_ = composer;
    IWComposeViewController::offerReplyKinds(this, std::move(composer));
}

void VoteDetailVC2::onClickedToComment() {
    // The offset is saved so that insertAcomment can scroll relative to where the member was.
    currentScrollOffSet_ = scrollView_->contentOffset();
    offerComposer(topicComposer());
}

void VoteDetailVC2::replyWithVote(const std::vector<VoteChoice>& vote, const QString& pollID) {
    currentScrollOffSet_ = scrollView_->contentOffset();
    auto composer = topicComposer();
    // The choices travel with the comment, and hasToVote marks the composer as the one that sends
    // the vote.
    composer->voteArryM = vote;
    composer->pollID = pollID;
    composer->hasToVote = true;
    offerComposer(composer);
}

void VoteDetailVC2::shouldReplyToReplyModel(const ReplyModel& reply, const QVariantMap& target) {
    currentScrollOffSet_ = scrollView_->contentOffset();
    auto composer = answerComposer(target.value(ReplyTarget::ToName).toString());
    composer->replyType = IWComposeViewController::ReplyToReply;
    composer->replyModel = reply;
    composer->parent_id = QString::number(reply.pid);
    composer->to_pid = QString::number(reply.pid);
    composer->bbsID = reply.bbsID;
    currentPostionInTable_ = target.value(ReplyTarget::PositionInTable).toInt();
    isFirstClass_ = target.value(ReplyTarget::IsFirstClass).toInt();
    answeredReplyPid_ = reply.pid;
    // 0 marks that no comment is being answered, only the reply itself.
    answeredCommentPid_ = 0;
    offerComposer(composer);
}

void VoteDetailVC2::normalCommentReply(const QVariantMap& target) {
    // An empty map is ignored.
    if (target.isEmpty())
        return;
    const int row = target.value(ReplyTarget::PositionInTable).toInt();
    const int position = target.value(ReplyTarget::PositionInComments).toInt();
    // The row and the position are checked against the stored data, so a target pointing past the
    // list does nothing.
    if (!dataSource_.has(row))
        return;
    const ReplyModel& reply = dataSource_.at(row).replyModel();
    if (position < 0 || std::size_t(position) >= reply.commentsArryM.size())
        return;
    currentScrollOffSet_ = scrollView_->contentOffset();
    auto composer = answerComposer(target.value(ReplyTarget::ToName).toString());
    composer->parent_id = target.value(ReplyTarget::ParentId).toString();
    composer->to_pid = target.value(ReplyTarget::ToPid).toString();
    composer->bbsID = target.value(ReplyTarget::BbsID).toString();
    composer->commentFrame = reply.commentsArryM[std::size_t(position)];
    composer->replyType = IWComposeViewController::ReplyToComment;
    currentPostionInTable_ = row;
    currentPostionInArry_ = position;
    isFirstClass_ = target.value(ReplyTarget::IsFirstClass).toInt();
    answeredReplyPid_ = reply.pid;
    answeredCommentPid_ = reply.commentsArryM[std::size_t(position)].commentModel().pid;
    offerComposer(composer);
}

// The reply is found by its pid, not by its stored position.
void VoteDetailVC2::insertAcomment(const CommentModel& comment) {
    const std::vector<ReplyCellFrame>& rows = dataSource_.all();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ReplyCellFrame& r) {
        return r.replyModel().pid == answeredReplyPid_;
    });
    if (row == rows.end())
        return;
    ReplyModel reply = row->replyModel();
    CommentFrame frame;
    frame.setCommentModel(comment);
    std::vector<CommentFrame>& comments = reply.commentsArryM;
    auto at = comments.begin();
    // A first-class answer goes to the top of the reply's comments; any other goes right after the
    // comment it answers. For comments with pids [7, 9, 12] and answered pid 9, the new comment
    // goes to index 2.
    if (!isFirstClass_) {
        const auto answered =
            std::find_if(comments.begin(), comments.end(), [&](const CommentFrame& c) {
                return c.commentModel().pid == answeredCommentPid_;
            });
        // If the answered comment is no longer among the reply's comments, nothing is inserted.
        if (answered == comments.end())
            return;
        at = answered + 1;
    }
    comments.insert(at, frame);
    // The reply is copied, changed and stored back, so the stored frame can recompute from the
    // updated model.
    dataSource_.at(int(row - rows.begin())).setReplyModel(std::move(reply));
    fitTableToRows();
    // The view scrolls 40 points below the offset saved when the composer was opened.
    scrollView_->setContentOffset({0, currentScrollOffSet_.y + kScrollBelowAnswer}, true);
}

void VoteDetailVC2::fitTableToRows() {
    // The height is recounted over all stored rows, with 350 as the floor and no extra 35, unlike
    // showComments.
    double height = kTableHeaderHeight;
    for (const ReplyCellFrame& frame : dataSource_.all())
        height += frame.cellHeight();
    if (!tableView_)
        return;
    setTableHeight(std::max(height, kMinTableHeight));
    tableView_->reloadData();
}

void VoteDetailVC2::shouldScrollToFirstCell() {
    // The flag is consumed by showComments the next time a page arrives.
    scrollToFirst_ = true;
}
