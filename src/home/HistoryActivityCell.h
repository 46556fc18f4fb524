#pragma once

#include "home/PMActivityHeaderM.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
} // namespace ui

// A past activity's row, 120 high: the outcome in a round label ("成功" green or "失败" grey),
// whether the reward was paid, the subject and the dates.
class HistoryActivityCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("HistoryActivityCell");
    static constexpr double RowHeight = 120;

    static HistoryActivityCell* cellWithTableView(ui::TableView* tableView);
    HistoryActivityCell();

    void setHistoryActivity(const PMHistoryActivity& activity);
    const PMHistoryActivity& historyActivity() const { return historyActivity_; }

    ui::Label* resultLabel() const { return resultLabel_; }
    ui::Label* rewardLabel() const { return rewardLabel_; }
    ui::Label* subjectLabel() const { return subjectLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }

private:
    PMHistoryActivity historyActivity_;
    ui::Label* resultLabel_ = nullptr;
    ui::Label* rewardLabel_ = nullptr;
    ui::Label* subjectLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
};
