#include "community/VoteDetailVC2.h"

#include "common/AppColors.h"
#include "community/DiscussionNotice.h"
#include "community/VoteCountRule.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr double kFooterHeight = 44;
constexpr double kNoticeBelowCentre = 10;
constexpr double kNoticeSeconds = 0.5;

} // namespace

VoteDetailVC2::VoteDetailVC2(const Topic& topic, const QString& bbsID)
    : topic_(topic), bbsID_(bbsID) {}

void VoteDetailVC2::viewDidLoad() {
    BaseViewController::viewDidLoad();
    ui::View* root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect b = root->bounds();
    scrollView_ = new ui::ScrollView({0, 0, b.width(), b.height() - kFooterHeight});
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                     ui::AutoresizingMask::FlexibleHeight);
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
}

void VoteDetailVC2::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadDataForOneTopicWithID(QString::number(topic_.tid));
}

void VoteDetailVC2::loadDataForOneTopicWithID(const QString& tid) {
    PMHttpTool::postOhneHUDWithUrl(
        this, Deployment::serverRoot(),
        RequestParams::member(QStringLiteral("getTopicDetail")).add(QStringLiteral("tid"), tid),
        [this](const ServerReply& reply) {
            if (reply.code == 1)
                showTopicDetail(reply.data.toObject());
        },
        [this](const ServerReply& reply) { showAlertLoginFailure(reply); },
        [this](const ns::HttpError& error) { showAlertMessage(error.localizedDescription); });
}

void VoteDetailVC2::showTopicDetail(const QJsonObject& data) {
    VoteHeaderCellFrame frame;
    frame.setVoteHeaderModel(VoteHeaderModel::modelWithDic(data));
    const VoteHeaderModel& model = frame.voteHeaderModel();
    placeFooter(model.showsVote() && model.finish == 0);
    if (!voteHeaderView_) {
        voteHeaderView_ = new VoteHeaderView({0, 0, scrollView_->bounds().width(), 0});
        scrollView_->addSubview(voteHeaderView_);
    }
    voteHeaderView_->setVoteHeaderFrame(frame);
    voteHeaderView_->setDelegate(this);
}

void VoteDetailVC2::placeFooter(bool openVote) {
    const ui::Rect b = view()->bounds();
    footerToCommentView_->setHidden(openVote);
    ui::Rect area = scrollView_->frame();
    area.size.height = openVote ? b.height() : b.height() - kFooterHeight;
    scrollView_->setFrame(area);
}

void VoteDetailVC2::shouldChangeHeaderViewHeight(double height) {
    headerViewHeight_ = height;
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    if (height + 35 > screenHeight)
        scrollView_->setContentSize({scrollView_->bounds().width(), height + 35});
}

void VoteDetailVC2::onClickedVote(const std::vector<VoteModel>& chosen, const QString&) {
    const VoteHeaderModel& model = voteHeaderView_->voteHeaderFrame().voteHeaderModel();
    const VoteCountRule rule =
        VoteCountRule::check(model.type, model.min_num, model.max_num, int(chosen.size()));
    if (rule.outcome == VoteCountRule::Outcome::Tell) {
        showAlertMessage(rule.message);
        return;
    }
    if (rule.outcome != VoteCountRule::Outcome::Vote)
        return;
    std::vector<VoteChoice> vote;
    for (const VoteModel& option : chosen)
        vote.push_back(VoteChoice::fromOption(option));
    const QString pollID = QString::number(model.poll_id);
    if (model.is_reply != 0)
        replyWithVote(vote, pollID);
    else
        sendBBSVoteWithPollID(pollID, vote);
}

void VoteDetailVC2::sendBBSVoteWithPollID(const QString& pollID,
                                          const std::vector<VoteChoice>& vote) {
    PMHttpTool::postWithUrl(
        this, Deployment::serverRoot(),
        RequestParams::member(QStringLiteral("bbsVote"))
            .add(QStringLiteral("poll_id"), pollID)
            .addJson(QStringLiteral("checked"), VoteChoice::toJson(vote)),
        [this](const ServerReply& reply) {
            if (reply.code == 1)
                loadDataForOneTopicWithID(QString::number(topic_.tid));
        },
        [this](const ServerReply& reply) { showAlertLoginFailure(reply); },
        [this](const ns::HttpError& error) { showAlertMessage(error.localizedDescription); });
}

void VoteDetailVC2::showAlertMessage(const QString& text) {
    DiscussionNotice::show(view(), text, kNoticeBelowCentre, kNoticeSeconds);
}

void VoteDetailVC2::replyWithVote(const std::vector<VoteChoice>&, const QString&) {}

void VoteDetailVC2::onClickedToComment() {}
