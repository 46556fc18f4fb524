/*
 * A collection cell whose only content is the band colour on its content view.
 */
#include "rewards/SectionSepCollectionCell.h"

#include "common/widgets/AppColors.h"

SectionSepCollectionCell::SectionSepCollectionCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame) {
    contentView()->setBackgroundColor(AppColors::band);
}
