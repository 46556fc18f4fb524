/*
 * Fills a prize tile from a JiangPingModel. A subclass calls setupSubViews once with its layout;
 * after that, setPrizeModel loads the picture, shortens the title and picks the coin icon and
 * price colour. The price is greyed only for a logged-in member whose stored balance is below the
 * prize's points, so a guest always sees the red price and gold coin.
 */
#include "rewards/PrizeTile.h"

#include "common/records/PictureAddress.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/NSStringExtension.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/kit/ImageCache.h"
#include "rewards/ExchangeInfor.h"

namespace {
constexpr int kTitleLimit = 8;
constexpr double kTitleFont = 13;
constexpr double kPriceFont = 14;
} // namespace

PrizeTile::PrizeTile(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    contentView()->setBackgroundColor(ui::Color::whiteColor());
}

QString PrizeTile::shownTitle(const QString& title) {
    return NSStringExtension::cutToLength(title, kTitleLimit, NSStringExtension::Count::Characters);
}

bool PrizeTile::priceGreyed(int point) {
    // Without a token there is no balance to compare, so a guest is never greyed out.
    if (!Config::token())
        return false;
    // An equal balance is enough: 100 coins against a price of 100 keep the red price, while 99
    // greys it.
    return ExchangeInfor::storedBalance() < point;
}

void PrizeTile::setupSubViews(const ui::Rect& image, const ui::Rect& title, ui::Button* coinBtn) {
    prizeImage_ = new ui::ImageView(image);
    addSubview(prizeImage_);
    titleLabel_ = new ui::Label(title);
    titleLabel_->setFont(ui::Font::systemFontOfSize(kTitleFont));
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);
    // The tile keeps the button the subclass built, so the button's frame comes from the subclass.
    // setupSubViews must run before setPrizeModel, which dereferences all three views.
    coinBtn_ = coinBtn;
    coinBtn_->setImage(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    coinBtn_->setTitleColor(AppColors::red);
    coinBtn_->titleLabel()->setFont(AppLook::numberFont(kPriceFont));
    // A left inset of -5 shifts the coin image 5 points toward the left.
    coinBtn_->setImageEdgeInsets({0, -5, 0, 0});
    addSubview(coinBtn_);
}

void PrizeTile::setPrizeModel(const JiangPingModel& model) {
    prizeModel_ = model;
    kit::setImageWithURL(prizeImage_, PictureAddress::prize(model.picture));
    coinBtn_->setTitle(QString::number(model.point));
    titleLabel_->setText(shownTitle(model.title));
    // Both the icon and the colour are set on every fill, so a tile never keeps the grey or red
    // state of the record it showed before.
    const bool grey = priceGreyed(model.point);
    coinBtn_->setImage(ui::Image::imageNamed(grey ? QStringLiteral("UsedGoldCoinIcon")
                                                  : QStringLiteral("GoldCoinIcon")));
    coinBtn_->setTitleColor(grey ? ui::Color::lightGrayColor() : AppColors::red);
}
