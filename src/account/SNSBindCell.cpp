/*
 * Builds the account page's platform rows, reusing a queued row when the table hands back one of
 * this class, otherwise making a new one.
 */
#include "account/SNSBindCell.h"

#include "platform/ui/TableView.h"

namespace {
const QString kReuseIdentifier = QStringLiteral("BindSNScell");
}

SNSBindCell::SNSBindCell() : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier) {}

SNSBindCell* SNSBindCell::cellWithTableView(ui::TableView* tableView) {
    if (auto* cell = dynamic_cast<SNSBindCell*>(
            tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new SNSBindCell();
}
