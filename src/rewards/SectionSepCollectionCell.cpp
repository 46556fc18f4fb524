#include "rewards/SectionSepCollectionCell.h"

#include "common/AppColors.h"

SectionSepCollectionCell::SectionSepCollectionCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame) {
    contentView()->setBackgroundColor(AppColors::band);
}
