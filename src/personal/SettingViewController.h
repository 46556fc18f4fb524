#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/ui/TableView.h"

#include <QStringList>
#include <functional>

// The settings page (titled "系统设置" by its opener): the version, the size of the app's cache
// folder with a tap that empties it, and the about page. On load it refreshes the member's basic
// information ("getBasic") and keeps a few of its fields.
class SettingViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int CacheClearedAlertTag = 100001;
    static constexpr int LoginLostAlertTag = 199;

    void setMyBlock(std::function<void(const QString&)> block) { myBlock_ = std::move(block); }
    ui::TableView* tableView() const { return tableView_; }

    // Megabytes under the folder: every file and folder below it, links not followed.
    static double folderSizeAtPath(const QString& path);
    // Removes everything inside the folder (not the folder): links are removed, never followed.
    // Missing items and errors are skipped, so two clearings at once both finish.
    static void clearFolder(const QString& path);
    void beginClean();

    int numberOfSectionsInTableView(ui::TableView*) override { return 3; }
    int tableViewNumberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override {
        return 50;
    }
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override {
        return section == 0 ? 1 : 5;
    }
    double tableViewHeightForFooterInSection(ui::TableView*, int) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void postGetBasic();

    std::function<void(const QString&)> myBlock_;
    ui::TableView* tableView_ = nullptr;
    QStringList dataArray_;
};
