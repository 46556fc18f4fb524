#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// The me page's first row: the member's circular avatar and nickname.
class ProfileIconCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("ProfileIconCell");
    static ProfileIconCell* cellWithTableView(ui::TableView* tableView);

    ui::ImageView* AvatarImageView() const { return AvatarImageView_; }
    ui::Label* nicknameLabel() const { return nicknameLabel_; }

private:
    ProfileIconCell();

    ui::ImageView* AvatarImageView_ = nullptr;
    ui::Label* nicknameLabel_ = nullptr;
};
