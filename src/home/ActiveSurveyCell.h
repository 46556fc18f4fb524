#pragma once

#include "home/ActiveSurveyCellFrame.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// A row of the mobile or PC questionnaire list, laid out from its row frame.
class ActiveSurveyCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("ActiveSurveyCell");

    // A reused cell of the table, or a new one.
    static ActiveSurveyCell* cellWithTableView(ui::TableView* tableView);
    ActiveSurveyCell();

    void setActiveSurveyCellFrame(const ActiveSurveyCellFrame& frame);
    const ActiveSurveyCellFrame& activeSurveyCellFrame() const { return frame_; }
    const QuestionnaireModel& activeSurveyModel() const { return frame_.activeSurveyModel(); }
    // The arrow that says a tap opens the questionnaire (mobile rows only).
    void setShowDisclosureIndicatorOrNot(bool show);
    bool showDisclosureIndicatorOrNot() const { return showDisclosure_; }

    ui::Label* topSepLineLabel() const { return topSepLineLabel_; }
    ui::View* downView() const { return downView_; }
    ui::ImageView* survey_TagsImage() const { return survey_TagsImage_; }
    ui::Label* surveyTitleLabel() const { return surveyTitleLabel_; }
    ui::Label* numLabel() const { return numLabel_; }
    ui::ImageView* goldIconImageView() const { return goldIconImageView_; }
    ui::ImageView* disclosureIndicator() const { return disclosureIndicator_; }
    ui::Label* middleSepLineLabel() const { return middleSepLineLabel_; }
    ui::ImageView* hourglassImageView() const { return hourglassImageView_; }
    ui::Label* timeNeededLabel() const { return timeNeededLabel_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }

private:
    ActiveSurveyCellFrame frame_;
    bool showDisclosure_ = true;
    ui::Label* topSepLineLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::ImageView* survey_TagsImage_ = nullptr;
    ui::Label* surveyTitleLabel_ = nullptr;
    ui::Label* numLabel_ = nullptr;
    ui::ImageView* goldIconImageView_ = nullptr;
    ui::ImageView* disclosureIndicator_ = nullptr;
    ui::Label* middleSepLineLabel_ = nullptr;
    ui::ImageView* hourglassImageView_ = nullptr;
    ui::Label* timeNeededLabel_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
