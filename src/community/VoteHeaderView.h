#pragma once

#include "community/VoteChooseView.h"
#include "community/VoteHeaderCellFrame.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"
#include "platform/ui/WebView.h"

#include <QString>
#include <optional>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class VoteResultView;

class VoteHeaderViewDelegate {
public:
    virtual ~VoteHeaderViewDelegate() = default;
    // The header's real height, once its description is measured.
    virtual void shouldChangeHeaderViewHeight(double) {}
    // The chosen options in the order chosen, each with its free text in `replyOther`.
    virtual void onClickedVote(const std::vector<VoteModel>&, const QString&) {}
};

// The top of a topic's page: the question, the description (server HTML, shown fenced in a web
// view) and, for a topic with a vote, the vote's title with the options and "投票", or the
// results. It starts at the frame object's estimate and reports its real height once the web
// view has measured the description.
class VoteHeaderView : public ui::View,
                       private ui::WebViewDelegate,
                       private VoteChooseViewDelegate {
    Q_OBJECT

public:
    explicit VoteHeaderView(const ui::Rect& frame = {});

    VoteHeaderViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(VoteHeaderViewDelegate* delegate) { delegate_ = delegate; }

    void setVoteHeaderFrame(const VoteHeaderCellFrame& frame);
    const VoteHeaderCellFrame& voteHeaderFrame() const { return frame_; }

    // The vote button's action.
    void onClickedToVote();
    // The header's own short notice, on its superview.
    void showAlertMessage(const QString& text);

    ui::Label* headerTitle() const { return headerTitle_; }
    ui::WebView* headerDetailWeb() const { return headerDetailWeb_; }
    ui::Label* voteTitle() const { return voteTitle_; }
    VoteChooseView* voteChooseView() const { return voteChooseView_; }
    VoteResultView* voteResultView() const { return voteResultView_; }
    ui::Button* voteBtn() const { return voteBtn_; }
    ui::View* sepLine1() const { return sepLine1_; }
    // Positions of the chosen options, in the order chosen.
    const std::vector<int>& votedArryM() const { return voted_; }

private:
    void webViewDidFinishLoad(ui::WebView* webView) override;
    void hasChoosedOneVote(int index) override;
    void hasDeSelectVote(int index) override;
    void placeBelowDescription(double descriptionHeight);

    ui::WeakDelegate<VoteHeaderViewDelegate> delegate_;
    VoteHeaderCellFrame frame_;
    ui::Label* headerTitle_ = nullptr;
    ui::WebView* headerDetailWeb_ = nullptr;
    ui::Label* voteTitle_ = nullptr;
    VoteChooseView* voteChooseView_ = nullptr;
    VoteResultView* voteResultView_ = nullptr;
    ui::Button* voteBtn_ = nullptr;
    ui::View* sepLine1_ = nullptr;
    std::vector<int> voted_;
    // The description shown, and its height once measured.
    QString shownDescription_;
    std::optional<double> measuredHeight_;
};
