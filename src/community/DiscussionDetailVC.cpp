/*
 * Drives the follow-up thread page. Each load is numbered so that only the latest reply reaches
 * showThread or showFailure. A host's follow-up notification records the pending answer and
 * configures the composer. When the composer returns the new comment, insertAcomment places it in
 * the reply's comment list, rebuilds the row frames from modelArryM_ and scrolls back.
 */
#include "community/DiscussionDetailVC.h"

#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDNotice.h"
#include "community/ReplyCell.h"
#include "community/ReplyTarget.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// The table goes to the highlighted question less this, so the comment above it peeks in.
constexpr double kAboveHighlight = 30;
// After an answer the table goes back to where it was when the answer began, this much lower.
constexpr double kBelowAnswerStart = 40;
// Offset and duration handed to HUDNotice::showText for this page's notices.
constexpr double kNoticeBelowCentre = 80;
constexpr double kNoticeSeconds = 0.3;

} // namespace

DiscussionDetailVC::DiscussionDetailVC(const QString& parent_post_id,
                                       const AskingFurtherInforModel& askingModel,
                                       const QString& bbsID, int pid)
    : parent_post_id_(parent_post_id), askingModel_(askingModel), bbsID_(bbsID), pid_(pid) {}

void DiscussionDetailVC::loadView() {
    tableView_ = new ui::TableView(fullScreenFrame(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                    ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    setView(tableView_);
    loadDataForAskingDetailWithID(parent_post_id_);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The pull-down reloads the same reply id the page opened with.
    kit::RefreshHeader::addToScrollView(tableView_, [this] { refreshData(); });
}

void DiscussionDetailVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Answers to host comments arrive as notifications whose object is a ReplyTarget map.
    ns::NotificationCenter::defaultCenter().addObserver(
        this, ReplyTarget::AskingFurtherInforReply,
        [this](const ns::Notification& note) { askingFurtherInforReply(note.object); });
    BaseViewController::setBackButton(this, [this] { onClickedLeftBack(); });
}

void DiscussionDetailVC::refreshData() {
    loadDataForAskingDetailWithID(parent_post_id_);
}

void DiscussionDetailVC::loadDataForAskingDetailWithID(const QString& replyId) {
    // Without a token nothing is sent, but a running pull-down still stops.
    if (!Config::token()) {
        tableViewEndRefreshing();
        return;
    }
    // A later load (a pull-down while the first one is on its way) supersedes the earlier.
    const quint64 load = ++latestLoad_;
    // Not a base screen: the thread shows its own failures.
    PMHttpTool::send(PMHttpTool::Owner::noPresenter(this), PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("getAskDetail"))
                         .add(QStringLiteral("parent_post_id"), replyId),
                     {.success =
                          [this, load](const ServerReply& reply) {
                              // A reply to an older load is dropped: with loads 1 and 2 in flight,
                              // the reply to 1 arrives when latestLoad_ is already 2.
                              if (load != latestLoad_)
                                  return;
                              // Only code 1 with an object payload counts as a thread; anything
                              // else, including code -1, goes to showFailure.
                              if (reply.code == 1 && reply.data.isObject())
                                  showThread(reply.data.toObject());
                              else
                                  showFailure(reply);
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Silent,
                      .onTransportFailed =
                          [this, load](const ns::HttpError& error) {
                              if (load != latestLoad_)
                                  return;
                              // With transport failures marked silent, this handler stops the
                              // pull-down and shows the alert itself.
                              tableViewEndRefreshing();
                              BaseViewController::showTransportErrorAlert(error);
                          },
                      .onLogInEnded =
                          [this, load] {
                              // After a log-in ends, only the latest load stops the pull-down.
                              if (load == latestLoad_)
                                  tableViewEndRefreshing();
                          }});
}

void DiscussionDetailVC::showThread(const QJsonObject& data) {
    // The thread is rebuilt from scratch as one reply carrying the page's parent id and
    // highlighted pid, so its comments can mark the host's question.
    modelArryM_.clear();
    ReplyModel reply = ReplyModel::modelWithDic(data, bbsID_, askingModel_);
    reply.parent_post_id = parent_post_id_;
    reply.highlightedPid = pid_;
    modelArryM_.push_back(std::move(reply));
    rebuildDataSource();
    tableView_->reloadData();
    // Towards the highlighted comment, 30 points above it, but never past the page's ends: a
    // comment near the top would leave the page pulled down over its refresh strip.
    const double wanted = dataSource_.at(0).highLightedHeight() - kAboveHighlight;
    const double top = tableView_->minimumContentOffset().y;
    // Bottom is never above top, so clamp gets a valid range even when the content is shorter than
    // the table.
    const double bottom = std::max(top, tableView_->maximumContentOffset().y);
    // A highlight at 500 gives 470; with offsets from 0 to 300 the table settles at 300, and a
    // highlight at 10 settles at 0.
    tableView_->setContentOffset({0, std::clamp(wanted, top, bottom)}, true);
    tableViewEndRefreshing();
}

void DiscussionDetailVC::showFailure(const ServerReply& reply) {
    tableViewEndRefreshing();
    // Code -1 is treated as an expired log-in; other codes show a short notice with the server's
    // text or a default.
    if (reply.code != -1) {
        showAlertMessage(reply.refusalText(QStringLiteral("获取回复失败")));
        return;
    }
    auto* alert = new ui::AlertView(QStringLiteral("警告"),
                                    reply.refusalText(QStringLiteral("登录已失效，请重新登录")),
                                    this, QStringLiteral("确认"));
    // The tag lets alertViewClickedButtonAtIndex tell this alert apart.
    alert->setTag(LoginExpiredAlertTag);
    alert->show();
}

void DiscussionDetailVC::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int) {
    // Any button of the expired-log-in alert returns to the start page.
    if (alertView->tag() == LoginExpiredAlertTag)
        BaseViewController::showStartPageAsRoot();
}

void DiscussionDetailVC::rebuildDataSource() {
    // One frame per reply model, in order, so row i shows modelArryM_[i].
    dataSource_.clear();
    dataSource_.reserve(int(modelArryM_.size()));
    for (const ReplyModel& model : modelArryM_) {
        ReplyCellFrame frame;
        frame.setReplyModel(model);
        dataSource_.append(std::move(frame));
    }
}

void DiscussionDetailVC::askingFurtherInforReply(const QVariant& target) {
    // Saved before the validity check, so even an empty notification moves the return point: an
    // offset of 200 becomes 240.
    currentScrollOffSet_ = {0, tableView_->contentOffset().y + kBelowAnswerStart};
    if (!target.isValid())
        return;
    const QVariantMap t = target.toMap();
    // Ids, not positions, are kept, because a reload may rebuild modelArryM_ before the answer
    // comes back; answeredReply and insertAcomment search by them.
    pending_ = {t.value(ReplyTarget::ParentId).toInt(), t.value(ReplyTarget::ToPid).toInt(),
                t.value(ReplyTarget::IsFirstClass).toInt() != 0};

    // Filled field by field from the target map; the ids go in as strings for the request, while
    // pending_ holds them as ints.
    auto composer = std::make_shared<IWComposeViewController>();
    composer->parent_id = t.value(ReplyTarget::ParentId).toString();
    composer->to_pid = t.value(ReplyTarget::ToPid).toString();
    composer->bbsID = t.value(ReplyTarget::BbsID).toString();
    composer->tid = QString::number(askingModel_.tid);
    composer->setDelegate(this, this);
    composer->toName = t.value(ReplyTarget::ToName).toString();
    composer->placeHolder = QStringLiteral("回复%1").arg(composer->toName);
    composer->titleString = QStringLiteral("回复");
    composer->replyType = IWComposeViewController::FollowUpAnswer;
    // The answered comment's frame goes along only when it is found in the current thread.
    if (ReplyModel* reply = answeredReply()) {
        const auto answered = std::find_if(
            reply->commentsArryM.begin(), reply->commentsArryM.end(),
            [&](const CommentFrame& c) { return c.commentModel().pid == pending_.commentPid; });
        if (answered != reply->commentsArryM.end())
            composer->commentFrame = *answered;
    }
    // Held by the page until the next follow-up replaces it.
    saveComposeVC_ = composer;
    IWComposeViewController::offerReplyKinds(this, composer);
}

ReplyModel* DiscussionDetailVC::answeredReply() {
    if (modelArryM_.empty())
        return nullptr;
    const auto found =
        std::find_if(modelArryM_.begin(), modelArryM_.end(),
                     [&](const ReplyModel& r) { return r.pid == pending_.replyPid; });
    // An unmatched pid falls back to the first reply, which is the only one showThread puts in.
    return found != modelArryM_.end() ? &*found : &modelArryM_.front();
}

void DiscussionDetailVC::insertAcomment(const CommentModel& comment) {
    ReplyModel* reply = answeredReply();
    if (!reply)
        return;
    CommentFrame frame;
    frame.setCommentModel(comment);
    std::vector<CommentFrame>& comments = reply->commentsArryM;
    auto at = comments.begin();
    // A first-class answer goes to the top of the list; otherwise it goes after the answered
    // comment, so comments 5, 8, 9 with an answer to 8 become 5, 8, new, 9.
    if (!pending_.firstClass) {
        // Right after the comment answered; at the end when a reload has taken it away.
        at = std::find_if(comments.begin(), comments.end(), [&](const CommentFrame& c) {
            return c.commentModel().pid == pending_.commentPid;
        });
        if (at != comments.end())
            ++at;
    }
    comments.insert(at, frame);
    rebuildDataSource();
    tableView_->reloadData();
    // Returns to the point saved in askingFurtherInforReply rather than to the highlight.
    tableView_->setContentOffset(currentScrollOffSet_, true);
}

void DiscussionDetailVC::showAlertMessage(const QString& text) {
    HUDNotice::showText(text, view(), HUDNotice::TextMargin, kNoticeBelowCentre, kNoticeSeconds);
}

void DiscussionDetailVC::tableViewEndRefreshing() {
    BaseViewController::tableViewEndRefreshing(tableView_, true);
}

void DiscussionDetailVC::onClickedLeftBack() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int DiscussionDetailVC::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    // One row per reply: none before the first load, one after it.
    return dataSource_.count();
}

ui::TableViewCell* DiscussionDetailVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                      const ui::IndexPath& path) {
    // Only the frame: the row answers no reply button here, and its comments report row 0.
    ReplyCell* cell = ReplyCell::cellWithTableView(tableView);
    cell->setReplyCellFrame(dataSource_.at(path));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double DiscussionDetailVC::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                            const ui::IndexPath& path) {
    // The height comes from the frame built in rebuildDataSource, so it matches the cell's layout.
    return dataSource_.height(path);
}

ui::View* DiscussionDetailVC::tableViewViewForHeaderInSection(ui::TableView*, int) {
    // A fresh heading each time: white, the subject at x 15, and a half-point grey line at y 43
    // inside the 44-point height.
    const double w = ui::Screen::mainScreen().bounds().width();
    auto* heading = new ui::View({0, 0, w, HeadingHeight});
    heading->setBackgroundColor(ui::Color::whiteColor());
    // To the screen's edge, where a longer subject would be cut anyway: its end shows as "…".
    auto* subject = new ui::Label({15, 5, w - 15, 35});
    subject->setText(askingModel_.subject);
    heading->addSubview(subject);
    auto* line = new ui::View({0, 43, w, 0.5});
    line->setBackgroundColor(ui::Color::lightGrayColor());
    heading->addSubview(line);
    return heading;
}

double DiscussionDetailVC::tableViewHeightForHeaderInSection(ui::TableView*, int) {
    return HeadingHeight;
}
