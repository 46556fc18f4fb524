/*
 * Draws one row of the exchange history. The subviews are made once per cell, and each
 * setExchangedPrizeFrame places them from rectangles already computed by ExchangedPrizeFrame,
 * fills them from its record, shows or hides the opened part and dresses the review badge. The
 * record's pass code picks the badge's image and colour and the lower button's title and image
 * from one small table, with a grey fallback for any other code. A tap on the lower button reads
 * the record kept in the frame: a passed prize goes to the delegate, anything else dials customer
 * service.
 */
#include "rewards/ExchangedPrizeCell.h"

#include "common/records/PictureAddress.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/NSStringExtension.h"
#include "net/Deployment.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/Telephone.h"
#include "rewards/PrizeTile.h"

namespace {

constexpr double kSmallFont = 11;
constexpr qsizetype kTimeChars = 10; // the date of "add_datetime"

// The look of one review state, keyed by the record's pass code: badge image and colour, and the
// lower button's title and image.
struct BadgeLook {
    QString pass;
    QString badgeImage;
    ui::Color color;
    QString buttonTitle;
    QString buttonImage;
};

const BadgeLook* badgeLookFor(const QString& pass) {
    static const BadgeLook looks[] = {
        {QStringLiteral("U"), QStringLiteral("PrizeExchange_reviewing"),
         ui::Color::rgb(79, 141, 255), QStringLiteral("联系客服"),
         QStringLiteral("ContactToService")},
        {QStringLiteral("N"), QStringLiteral("PrizeExchange_Reject"), AppColors::red,
         QStringLiteral("联系客服"), QStringLiteral("ContactToService")},
        {QStringLiteral("Y"), QStringLiteral("PrizeExchange_Done"), ui::Color::rgb(143, 195, 31),
         QStringLiteral("分享"), QStringLiteral("ShareToSNSIcon")},
    };
    // Linear search of the three entries; any other code, the empty one included, gives null and
    // the caller's grey fallback.
    for (const BadgeLook& look : looks)
        if (look.pass == pass)
            return &look;
    return nullptr;
}

ui::Label* line(ui::View* parent) {
    auto* label = new ui::Label;
    label->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(label);
    return label;
}

ui::Label* text(ui::View* parent, const ui::Font& font, const ui::Color& color) {
    auto* label = new ui::Label;
    label->setFont(font);
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

} // namespace

ExchangedPrizeCell* ExchangedPrizeCell::cellWithTableView(ui::TableView* tableView) {
    // The cast turns a reused cell of another class under this identifier into a fresh cell
    // instead of a wrongly typed one.
    if (auto* reused = dynamic_cast<ExchangedPrizeCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new ExchangedPrizeCell;
}

ExchangedPrizeCell::ExchangedPrizeCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Subviews are built only here; reuse just runs setExchangedPrizeFrame on them again.
    setupSubViews();
}

void ExchangedPrizeCell::setupSubViews() {
    ui::View* content = contentView();
    topSepLineLabel_ = line(content);
    prizeImage_ = new ui::ImageView;
    content->addSubview(prizeImage_);
    titleLabel_ = text(content, ExchangedPrizeFrame::titleFont(), ui::Color::blackColor());
    numLabel_ = text(content, ExchangedPrizeFrame::numFont(), AppColors::red);
    goldCoinIcon_ = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    content->addSubview(goldCoinIcon_);
    timeLabel_ = text(content, ui::Font::systemFontOfSize(kSmallFont), ui::Color::lightGrayColor());
    satausLabel_ = text(content, ui::Font::systemFontOfSize(kSmallFont), AppColors::red);
    arrowImage_ = new ui::ImageView;
    content->addSubview(arrowImage_);
    circleBtn_ = new StatusCircleBtn;
    circleBtn_->setTitleColor(AppColors::red);
    circleBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(kSmallFont));
    circleBtn_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // The badge takes no touches, so it only shows the state.
    circleBtn_->setUserInteractionEnabled(false);
    content->addSubview(circleBtn_);
    downSepLineLabel_ = line(content);
    tipsLabel1_ = text(content, ExchangedPrizeFrame::tipsFont(), ui::Color::lightGrayColor());
    tipsLabel1_->setNumberOfLines(0);
    shareBtn_ = new ShareButton;
    shareBtn_->setTitleColor(AppColors::red);
    shareBtn_->setTitle(QStringLiteral("分享"));
    shareBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(kSmallFont));
    // The handler captures the cell and reads whichever record the cell shows at tap time.
    shareBtn_->addTarget([this] { onClickedShare(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(shareBtn_);
}

void ExchangedPrizeCell::setExchangedPrizeFrame(const ExchangedPrizeFrame& frame) {
    frame_ = frame;
    const PrizeModel& model = frame.exchangedPrizeM();
    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    prizeImage_->setFrame(frame.prizeImageF());
    titleLabel_->setFrame(frame.titleLabeF());
    numLabel_->setFrame(frame.numLabelF());
    goldCoinIcon_->setFrame(frame.goldCoinIconF());
    timeLabel_->setFrame(frame.timeLabelF());
    satausLabel_->setFrame(frame.satausLabelF());
    arrowImage_->setFrame(frame.arrowImageF());
    circleBtn_->setFrame(frame.circleBtnF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());
    tipsLabel1_->setFrame(frame.tipsLabel1F());
    ui::Rect button = frame.shareBtnF();
    // When the opened comment runs below the button, the button is centred on the comment instead:
    // with the separator's bottom at d, a 40-high comment ends at d+55, past the button's d+35, so
    // the button moves to y = d+15+20-12.5 = d+22.5.
    if (frame.tipsLabel1F().maxY() > button.maxY())
        button.origin.y = frame.tipsLabel1F().midY() - button.height() / 2;
    shareBtn_->setFrame(button);

    kit::setImageWithURL(prizeImage_, PictureAddress::prize(model.picture));
    titleLabel_->setText(model.title);
    numLabel_->setText(QString::number(model.point));
    timeLabel_->setText(NSStringExtension::cutToLength(model.add_datetime, kTimeChars));
    satausLabel_->setText(QStringLiteral("审核意见"));
    tipsLabel1_->setText(model.reply());

    // A closed row hides the comment, its separator and the button, matching the frame's shorter
    // closed height.
    const bool open = frame.ExpendOrNot();
    tipsLabel1_->setHidden(!open);
    downSepLineLabel_->setHidden(!open);
    shareBtn_->setHidden(!open);
    arrowImage_->setImage(
        ui::Image::imageNamed(open ? QStringLiteral("ExchangedPrizeCellArrowUp")
                                   : QStringLiteral("ExchangedPrizeCellArrowDown")));
    contentView()->setBackgroundColor(open ? AppColors::band : ui::Color::whiteColor());
    // Must follow the frames: the badge's corner radius is half its new width, 27.5 for the
    // 55-wide badge.
    dressBadge(model);
}

void ExchangedPrizeCell::dressBadge(const PrizeModel& model) {
    circleBtn_->setTitle(model.reviewStatus);
    circleBtn_->setCornerRadius(circleBtn_->frame().width() / 2);
    circleBtn_->setBorderWidth(0.5);
    const BadgeLook* look = badgeLookFor(model.pass);
    if (!look) {
        // An unknown state calls customer service like a pending one.
        circleBtn_->setImage({});
        circleBtn_->setBorderColor(AppColors::hairLine);
        circleBtn_->setTitleColor(ui::Color::lightGrayColor());
        shareBtn_->setTitle(QStringLiteral("联系客服"));
        shareBtn_->setImage(ui::Image::imageNamed(QStringLiteral("ContactToService")));
        return;
    }
    circleBtn_->setImage(ui::Image::imageNamed(look->badgeImage));
    circleBtn_->setBorderColor(look->color);
    circleBtn_->setTitleColor(look->color);
    shareBtn_->setTitle(look->buttonTitle);
    shareBtn_->setImage(ui::Image::imageNamed(look->buttonImage));
}

void ExchangedPrizeCell::onClickedShare() {
    const PrizeModel& model = frame_.exchangedPrizeM();
    // Only a passed prize is shared, and only while the weak delegate is still alive; every other
    // state, unknown codes included, dials the customer-service number.
    if (model.pass == QStringLiteral("Y")) {
        if (auto* d = delegate_.get())
            d->onClickedToShare(model, prizeImage_->image());
        return;
    }
    svc::Telephone::shared().call(Deployment::customerServiceNumber());
}
