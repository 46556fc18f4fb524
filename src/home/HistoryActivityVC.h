#pragma once

#include "common/screens/BaseViewController.h"
#include "home/PMActivityHeaderM.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <vector>

// The member's past activities ("myHistoryActivitys", the first ten) with their outcome and
// whether the reward was paid; a picture with "没有历史活动" when there is none. Rows are not
// tappable.
class HistoryActivityVC : public BaseViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
    Q_OBJECT

public:
    ui::TableView* tableView() const { return tableView_; }
    const std::vector<PMHistoryActivity>& historyActivities() const { return historyActivities_; }
    ui::ImageView* nothingToShow() const { return nothingToShow_; }
    ui::Label* nothingToShowLabel() const { return nothingToShowLabel_; }

    void loadHistoryData();
    void nothingToShowWithString(const QString& text);

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void hideIndicator();

    QPointer<ui::TableView> tableView_;
    std::vector<PMHistoryActivity> historyActivities_;
    QPointer<ui::ImageView> nothingToShow_;
    QPointer<ui::Label> nothingToShowLabel_;
};
