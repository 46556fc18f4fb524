#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class GroupRowFrame;

// What the rows of a group's page share, made in this order: the band colour behind, the white
// down view with the disclosure mark and the bottom line, and the top line over the card's top
// edge. A row adds its own views to the down view.
class GroupRowCell : public ui::TableViewCell {
    Q_OBJECT

public:
    ui::Label* topSepLineLabel() const { return topSepLineLabel_; }
    ui::View* downView() const { return downView_; }
    ui::ImageView* disclosureIndicator() const { return disclosureIndicator_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }

protected:
    explicit GroupRowCell(const QString& reuseIdentifier);

    // A reused `Cell` of the table, or a new one.
    template <class Cell> static Cell* reusedOrNew(ui::TableView* tableView) {
        if (auto* reused = dynamic_cast<Cell*>(
                tableView->dequeueReusableCellWithIdentifier(Cell::ReuseIdentifier)))
            return reused;
        return new Cell;
    }

    // A left-aligned label in the down view.
    ui::Label* addLabel(const ui::Font& font, const ui::Color& color);
    // Lays out the views made here from the row's frame.
    void placeCard(const GroupRowFrame& frame);

private:
    ui::Label* topSepLineLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::ImageView* disclosureIndicator_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
