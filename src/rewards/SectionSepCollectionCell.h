#pragma once

#include "platform/ui/CollectionView.h"

// The thin band that opens each group of nine slots.
class SectionSepCollectionCell : public ui::CollectionViewCell {
    Q_OBJECT

public:
    explicit SectionSepCollectionCell(const ui::Rect& frame = {});
};
