#pragma once

#include "home/ActiveSurveyCellFrame.h"
#include "home/SurveyCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the mobile or PC questionnaire list, laid out from its row frame.
class ActiveSurveyCell : public SurveyCell {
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

    ui::Label* numLabel() const { return numLabel_; }
    ui::ImageView* goldIconImageView() const { return goldIconImageView_; }
    ui::ImageView* disclosureIndicator() const { return disclosureIndicator_; }
    ui::Label* middleSepLineLabel() const { return middleSepLineLabel_; }
    ui::ImageView* hourglassImageView() const { return hourglassImageView_; }
    ui::Label* timeNeededLabel() const { return timeNeededLabel_; }

private:
    ActiveSurveyCellFrame frame_;
    bool showDisclosure_ = true;
    ui::Label* numLabel_ = nullptr;
    ui::ImageView* goldIconImageView_ = nullptr;
    ui::ImageView* disclosureIndicator_ = nullptr;
    ui::Label* middleSepLineLabel_ = nullptr;
    ui::ImageView* hourglassImageView_ = nullptr;
    ui::Label* timeNeededLabel_ = nullptr;
};
