#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/ui/TableView.h"

#include <QStringList>

// The "me" tab (titled by the tab shell): the member's avatar and nickname opening the account
// page, the rows of the personal centre's screens, and log-out. Seen only by a logged-in member;
// it re-reads the avatar and nickname every time it appears. It sends no request.
class PersonViewController : public BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int LogOutAlertTag = 123;

    ui::TableView* tableView() const { return tableView_; }
    const QStringList& dataArray() const { return dataArray_; }

    // Removes the log-in and the member's personal data, sends the tab shell home and presents
    // the log-in screen.
    void logOut();

    int numberOfSectionsInTableView(ui::TableView*) override { return 3; }
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView*, int) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    // A tab root: no back button.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen, const QString& title);

    ui::TableView* tableView_ = nullptr;
    QStringList dataArray_;
    QStringList iconImageNames_;
};
