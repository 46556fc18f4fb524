#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"
#include "rewards/ExchangedPrizeFrame.h"
#include "rewards/StatusCircleBtn.h"

class ExchangedPrizeCellDelegate {
public:
    virtual ~ExchangedPrizeCellDelegate() = default;
    // "分享" on a received prize, with the picture the row shows (null while none is loaded).
    virtual void onClickedToShare(const PrizeModel& /*model*/, const ui::Image& /*image*/) {}
};

// One exchange of the history: picture, name, price, date and the review badge; opened, the
// reviewer's comment and "分享" (a received prize) or "联系客服" (any other state), which calls
// customer service.
class ExchangedPrizeCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("ExchangedPrizeCell");

    static ExchangedPrizeCell* cellWithTableView(ui::TableView* tableView);
    ExchangedPrizeCell();

    void setExchangedPrizeFrame(const ExchangedPrizeFrame& frame);
    const ExchangedPrizeFrame& exchangedPrizeFrame() const { return frame_; }
    ExchangedPrizeCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ExchangedPrizeCellDelegate* delegate) { delegate_ = delegate; }
    void onClickedShare();

    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Label* numLabel() const { return numLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::Label* satausLabel() const { return satausLabel_; }
    ui::ImageView* prizeImage() const { return prizeImage_; }
    ui::ImageView* arrowImage() const { return arrowImage_; }
    StatusCircleBtn* circleBtn() const { return circleBtn_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }
    ui::Label* tipsLabel1() const { return tipsLabel1_; }
    ShareButton* shareBtn() const { return shareBtn_; }

private:
    void setupSubViews();
    void dressBadge(const PrizeModel& model);

    ExchangedPrizeFrame frame_;
    ui::WeakDelegate<ExchangedPrizeCellDelegate> delegate_;
    ui::Label* topSepLineLabel_ = nullptr;
    ui::ImageView* prizeImage_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::Label* numLabel_ = nullptr;
    ui::ImageView* goldCoinIcon_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::Label* satausLabel_ = nullptr;
    ui::ImageView* arrowImage_ = nullptr;
    StatusCircleBtn* circleBtn_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
    ui::Label* tipsLabel1_ = nullptr;
    ShareButton* shareBtn_ = nullptr;
};
