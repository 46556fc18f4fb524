#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/ui/TableView.h"

#include <QStringList>

// The member's stored exchange information, read-only: name, address, Alipay account, QQ and
// identity-card number from "getInfoForExchange", asked for once when the page loads. The
// contact values are copied into the settings store for the exchange forms. Titled by its
// opener ("兑换信息").
class DuihuanViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int LoginFailureTag = 199;

    ui::TableView* tableView() const { return tableView_; }
    const QStringList& rightDataArray() const { return rightDataArray_; }

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView*, int section) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void createtableView();
    void postNet();
    void loadData();

    ui::TableView* tableView_ = nullptr;
    QStringList dataArray_;
    QStringList rightDataArray_;
};
