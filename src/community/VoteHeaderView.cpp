/*
 * Builds the header's subviews once with placeholder frames; setVoteHeaderFrame then applies the
 * frame object's estimate, shows either the choices with the button or the results, and loads the
 * description HTML. When the web view finishes loading, it measures the content, and
 * placeBelowDescription restacks the vote parts under the description and reports the new height
 * to the delegate. Options picked in the choice view are collected by index in voted_, in the
 * order picked. The button checks the selection and passes the chosen options to the delegate.
 */
#include "community/VoteHeaderView.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/HUDNotice.h"
#include "community/VoteResultView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kNoticeBelowCentre = 20;
constexpr double kNoticeSeconds = 0.45;

} // namespace

// The frames set here are placeholders that setVoteHeaderFrame replaces. The choice and result
// views start on the same rect, and visibility picks which one shows.
VoteHeaderView::VoteHeaderView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    const double w = ui::Screen::mainScreen().bounds().width();
    headerTitle_ = new ui::Label({5, 5, w - 10, 20});
    headerTitle_->setFont(ui::Font::systemFontOfSize(15));
    headerTitle_->setNumberOfLines(0);
    addSubview(headerTitle_);

    headerDetailWeb_ = new ui::WebView({5, headerTitle_->frame().maxY() + 2, w - 10, 100});
    headerDetailWeb_->setObjectName(QStringLiteral("topicDescription"));
    headerDetailWeb_->setDelegate(this);
    addSubview(headerDetailWeb_);

    voteTitle_ = new ui::Label({5, headerDetailWeb_->frame().maxY() + 10, w - 10, 34});
    voteTitle_->setFont(ui::Font::systemFontOfSize(14));
    voteTitle_->setNumberOfLines(0);
    addSubview(voteTitle_);

    const ui::Rect lists{0, voteTitle_->frame().maxY() + 5, w, 200};
    voteChooseView_ = new VoteChooseView(lists);
    voteChooseView_->setDelegate(this);
    addSubview(voteChooseView_);
    voteResultView_ = new VoteResultView(lists);
    addSubview(voteResultView_);

    voteBtn_ = new ui::Button({10, lists.maxY() + 5, 80, 34});
    voteBtn_->setTitle(QStringLiteral("投票"));
    voteBtn_->setTitleColor(ui::Color::whiteColor());
    voteBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    voteBtn_->setBackgroundColor(AppColors::red);
    voteBtn_->setCornerRadius(4);
    voteBtn_->setClipsToBounds(true);
    voteBtn_->addTarget([this] { onClickedToVote(); }, ui::ControlEvent::TouchUpInside);
    addSubview(voteBtn_);

    sepLine1_ = new ui::View;
    sepLine1_->setBackgroundColor(AppColors::hairLine);
    addSubview(sepLine1_);

    // A tap anywhere on the header ends editing in its subviews, which closes any open free-text
    // field.
    addTapGestureRecognizer([this] { endEditing(true); });
}

void VoteHeaderView::setVoteHeaderFrame(const VoteHeaderCellFrame& frame) {
    frame_ = frame;
    // The selection is cleared for every new detail, because the choice list may be rebuilt from
    // the new model.
    voted_.clear();
    const VoteHeaderModel& model = frame.voteHeaderModel();
    headerTitle_->setFrame(frame.headerTitleF());
    headerDetailWeb_->setFrame(frame.headerDetailF());
    sepLine1_->setFrame(frame.sepLine1F());
    ui::Rect own = this->frame();
    own.size.height = frame.headerHeight();
    setFrame(own);
    headerTitle_->setText(model.subject);
    // The same description as measured keeps its page and its height: a new detail (after a
    // vote or a comment) does not shrink it to the estimate while it loads again.
    const bool keepsDescription = measuredHeight_ && shownDescription_ == model.introduction;
    if (!keepsDescription) {
        shownDescription_ = model.introduction;
        measuredHeight_.reset();
        headerDetailWeb_->loadShownHTMLString(model.introduction);
    }

    const bool vote = model.showsVote();
    const bool finished = model.finish != 0;
    voteTitle_->setHidden(!vote);
    voteChooseView_->setHidden(!vote || finished);
    voteBtn_->setHidden(!vote || finished);
    voteResultView_->setHidden(!vote || !finished);
    if (vote) {
        voteTitle_->setFrame(frame.voteTitleF());
        voteTitle_->setText(model.voteTitleToShow().value_or(QString()));
        voteChooseView_->setFrame(frame.voteChooseViewF());
        voteResultView_->setFrame(frame.voteResultViewF());
        voteBtn_->setFrame(frame.voteBtnF());
        // This centres the button horizontally, overriding the estimate's x of 15.
        voteBtn_->setCenter({bounds().width() / 2, voteBtn_->center().y});
        if (finished)
            voteResultView_->setHeaderModel(model);
        else
            voteChooseView_->setHeaderModel(model);
    }
    // No new load starts in this case, so the stored height is applied directly to position the
    // vote parts of the new frames.
    if (keepsDescription)
        placeBelowDescription(*measuredHeight_);
}

void VoteHeaderView::webViewDidFinishLoad(ui::WebView* webView) {
    // The callback captures the description being loaded. A result for an older description, or a
    // negative height, is dropped, so a late measurement never resizes the header around newer
    // content.
    webView->measureContentHeight([this, description = shownDescription_](double height) {
        if (height < 0 || description != shownDescription_)
            return; // a later description is on its way
        measuredHeight_ = height;
        placeBelowDescription(height);
    });
}

// The offsets used here (5 under the description, 10 under the vote title) differ from the
// estimate's, so the height reported can differ from headerHeight() even for equal text. Example:
// a description 120 high starting at y 30 ends at 150; with no vote the header becomes 155.5 high
// and the separator sits at 155.
void VoteHeaderView::placeBelowDescription(double descriptionHeight) {
    ui::Rect web = headerDetailWeb_->frame();
    web.size.height = descriptionHeight;
    headerDetailWeb_->setFrame(web);
    const VoteHeaderModel& model = frame_.voteHeaderModel();
    // The extra 5.5 leaves room for the half-point separator, which is placed at height - 0.5.
    double height = web.maxY() + 5.5;
    if (model.showsVote()) {
        ui::Rect title = voteTitle_->frame();
        title.origin.y = web.maxY() + 5;
        voteTitle_->setFrame(title);
        if (model.finish != 0) {
            ui::Rect results = voteResultView_->frame();
            results.origin.y = title.maxY() + 10;
            voteResultView_->setFrame(results);
            height = results.maxY() + 5.5;
        } else {
            ui::Rect choices = voteChooseView_->frame();
            choices.origin.y = title.maxY() + 10;
            voteChooseView_->setFrame(choices);
            ui::Rect button = voteBtn_->frame();
            button.origin.y = choices.maxY() + 5;
            voteBtn_->setFrame(button);
            height = button.maxY() + 5.5;
        }
    }
    ui::Rect own = frame();
    own.size.height = height;
    setFrame(own);
    ui::Rect line = sepLine1_->frame();
    line.origin.y = height - 0.5;
    sepLine1_->setFrame(line);
    if (auto* d = delegate())
        d->shouldChangeHeaderViewHeight(height);
}

// Indices are appended without a duplicate check; hasDeSelectVote removes every copy of an index.
void VoteHeaderView::hasChoosedOneVote(int index) {
    voted_.push_back(index);
}

void VoteHeaderView::hasDeSelectVote(int index) {
    voted_.erase(std::remove(voted_.begin(), voted_.end(), index), voted_.end());
}

// Editing is ended first so that no free-text field is still open when the checks run. An empty
// selection, or a chosen free-text option whose replyOther is empty, stops with a notice. Count
// bounds are not checked here, and the delegate receives the options in the order chosen with an
// empty second argument.
void VoteHeaderView::onClickedToVote() {
    endEditing(true);
    if (voted_.empty()) {
        showAlertMessage(QStringLiteral("请至少选择一个选项"));
        return;
    }
    std::vector<VoteModel> chosen;
    for (int index : voted_)
        chosen.push_back(voteChooseView_->poll().at(std::size_t(index)));
    for (const VoteModel& option : chosen) {
        if (option.hasOther && option.replyOther.isEmpty()) {
            showAlertMessage(QStringLiteral("请输入内容"));
            return;
        }
    }
    if (auto* d = delegate())
        d->onClickedVote(chosen, QString());
}

void VoteHeaderView::showAlertMessage(const QString& text) {
    // The notice goes on the superview when the header has one, otherwise on the header itself, 20
    // below the centre for 0.45 seconds.
    HUDNotice::showText(text, superview() ? superview() : this, HUDNotice::TextMargin,
                        kNoticeBelowCentre, kNoticeSeconds);
}
