/*
 * Draws an exchange form's prize header: every subview is built once in the constructor, then
 * setViewFrame lays them out from a PrizeExchangeDetailTopFrame and fills in the prize's image and
 * texts. The separator lines and tips live inside the lower band, matching the frame's coordinates
 * for them. setViewFrame must be called before the view shows anything.
 */
#include "rewards/PrizeExchangeDetailTopView.h"

#include "common/records/PictureAddress.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "platform/kit/ImageCache.h"
#include "rewards/PrizeTile.h"

namespace {

// Each label is created with its font and colour and added to the given parent; ownership follows
// the view hierarchy.
ui::Label* label(ui::View* parent, const ui::Font& font, const ui::Color& color) {
    auto* l = new ui::Label;
    l->setFont(font);
    l->setTextColor(color);
    parent->addSubview(l);
    return l;
}

} // namespace

PrizeExchangeDetailTopView::PrizeExchangeDetailTopView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    prizeImage_ = new ui::ImageView;
    addSubview(prizeImage_);
    titleLabel_ = label(this, ui::Font::systemFontOfSize(16), ui::Color::blackColor());
    // The title may wrap over any number of lines, as its frame is measured for wrapped text.
    titleLabel_->setNumberOfLines(0);
    numLabel_ = label(this, AppLook::numberFont(15), AppColors::red);
    goldCoinIcon_ = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    addSubview(goldCoinIcon_);
    numOfExchangedLabel_ = label(this, ui::Font::systemFontOfSize(13), ui::Color::lightGrayColor());
    numOfRemainLabel_ = label(this, ui::Font::systemFontOfSize(13), AppColors::red);
    downView_ = new ui::View;
    downView_->setBackgroundColor(AppColors::band);
    addSubview(downView_);
    // The separators are labels with a hairline background and no text, placed by the frame at
    // half a point tall.
    middleSepLineLabel_ = label(downView_, ui::Font::systemFontOfSize(1), ui::Color::blackColor());
    middleSepLineLabel_->setBackgroundColor(AppColors::hairLine);
    tipsLabel_ = label(downView_, ui::Font::systemFontOfSize(13), ui::Color::lightGrayColor());
    // The tips wrap freely, their height coming from the frame's measurement.
    tipsLabel_->setNumberOfLines(0);
    downSepLineLabel_ = label(downView_, ui::Font::systemFontOfSize(1), ui::Color::blackColor());
    downSepLineLabel_->setBackgroundColor(AppColors::hairLine);
}

// Frames are all set first, from the same frame object, so sizes always match the texts measured
// for the prize that frame holds.
void PrizeExchangeDetailTopView::setViewFrame(const PrizeExchangeDetailTopFrame& frame) {
    const JiangPingModel& prize = frame.prizeM();
    prizeImage_->setFrame(frame.prizeImageF());
    titleLabel_->setFrame(frame.titleLabeF());
    numLabel_->setFrame(frame.numLabelF());
    goldCoinIcon_->setFrame(frame.goldCoinIconF());
    numOfExchangedLabel_->setFrame(frame.numOfExchangedLabelF());
    numOfRemainLabel_->setFrame(frame.numOfRemainLabelF());
    downView_->setFrame(frame.downViewF());
    middleSepLineLabel_->setFrame(frame.middleSepLineLabelF());
    tipsLabel_->setFrame(frame.tipsLabelF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());

    // The prize picture is loaded from its address asynchronously through the image cache, while
    // the texts are set at once.
    kit::setImageWithURL(prizeImage_, PictureAddress::prize(prize.picture));
    titleLabel_->setText(prize.title);
    numLabel_->setText(QString::number(prize.point));
    // The count texts come from the frame's own helpers, so the displayed strings are the ones
    // that were measured.
    numOfExchangedLabel_->setText(PrizeExchangeDetailTopFrame::exchangedText(prize));
    numOfRemainLabel_->setText(PrizeExchangeDetailTopFrame::remainText(prize));
    tipsLabel_->setText(prize.description);
}
