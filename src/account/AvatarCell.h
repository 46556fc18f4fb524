#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace ui {
class TableView;
}

// The account page's avatar row: a round 70-point picture 35 points from the right edge, left
// of the disclosure indicator.
class AvatarCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr double AvatarSize = 70;

    AvatarCell();
    static AvatarCell* cellWithTableView(ui::TableView* tableView);

    ui::ImageView* avatarImageView() const { return avatarImageView_; }

private:
    QPointer<ui::ImageView> avatarImageView_;
};
