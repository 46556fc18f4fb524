#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class SurveyCellFrame;

// What every questionnaire row has, made in this order: the top hair line, the white down view,
// and in it the tag and the one-line title. A row adds its own views after these, then the
// bottom hair line (`addBottomLine`).
class SurveyCell : public ui::TableViewCell {
    Q_OBJECT

public:
    ui::Label* topSepLineLabel() const { return topSepLineLabel_; }
    ui::View* downView() const { return downView_; }
    ui::ImageView* survey_TagsImage() const { return survey_TagsImage_; }
    ui::Label* surveyTitleLabel() const { return surveyTitleLabel_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }

protected:
    // `tagImageName` empty: the tag starts with no picture.
    SurveyCell(const QString& reuseIdentifier, const QString& tagImageName);

    // A reused `Cell` of the table, or a new one.
    template <class Cell> static Cell* reusedOrNew(ui::TableView* tableView) {
        if (auto* reused = dynamic_cast<Cell*>(
                tableView->dequeueReusableCellWithIdentifier(Cell::ReuseIdentifier)))
            return reused;
        return new Cell;
    }

    static ui::Label* hairLine(ui::View* parent);
    // `name` empty: no picture.
    static ui::ImageView* picture(ui::View* parent, const QString& name);

    void addBottomLine();
    // Lays out the views made here from the row's frame.
    void placeSharedViews(const SurveyCellFrame& frame);

private:
    ui::Label* topSepLineLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::ImageView* survey_TagsImage_ = nullptr;
    ui::Label* surveyTitleLabel_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
