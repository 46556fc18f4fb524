#pragma once

#include "account/MySNS.h"
#include "platform/ui/TableViewCell.h"

#include <optional>

namespace ui {
class TableView;
}

// A platform row of the account page: the platform's name and "绑定" or "取消绑定"; `mySNS` is
// the bound account the row stands for (kept from an earlier showing when none is found now).
class SNSBindCell : public ui::TableViewCell {
    Q_OBJECT

public:
    SNSBindCell();
    static SNSBindCell* cellWithTableView(ui::TableView* tableView);

    std::optional<MySNS> mySNS;
};
