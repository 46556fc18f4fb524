/*
 * A questionnaire list row built on the shared survey cell. The constructor adds this row's own
 * views to the down view once. setActiveSurveyCellFrame then places each view at the rectangle the
 * precomputed frame holds, and fills in the record's texts and tag image. The labels are made
 * without a frame, so a cell must be given its frame before it shows anything sensible. The frame
 * is kept so that the record can be read back from the cell.
 */
#include "home/ActiveSurveyCell.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ActiveSurveyCell* ActiveSurveyCell::cellWithTableView(ui::TableView* tableView) {
    // Either a cell the table has for reuse or a new one; in both cases the caller must still set
    // its frame.
    return reusedOrNew<ActiveSurveyCell>(tableView);
}

ActiveSurveyCell::ActiveSurveyCell() : SurveyCell(ReuseIdentifier, QStringLiteral("survey_Tags")) {
    // The row grows with the name measured on as many lines as it takes: the label shows them all
    // rather than one line cut short with the room for the rest left empty.
    surveyTitleLabel()->setNumberOfLines(0);
    numLabel_ = new ui::Label;
    // The same font the frame measures the points text with, so the measured rectangle fits the
    // text.
    numLabel_->setFont(ActiveSurveyCellFrame::pointsFont());
    numLabel_->setTextColor(AppColors::red);
    downView()->addSubview(numLabel_);
    goldIconImageView_ = picture(downView(), QStringLiteral("GoldCoinIcon"));
    disclosureIndicator_ = picture(downView(), QStringLiteral("DisclosureIndicator"));
    middleSepLineLabel_ = hairLine(downView());
    hourglassImageView_ = picture(downView(), QStringLiteral("Question_Timer"));
    timeNeededLabel_ = new ui::Label;
    timeNeededLabel_->setFont(ActiveSurveyCellFrame::deadlineFont());
    timeNeededLabel_->setTextColor(ui::Color::lightGrayColor());
    // The deadline's rectangle is measured at a fixed width and may be more than one line high, so
    // the label must wrap.
    timeNeededLabel_->setNumberOfLines(0);
    downView()->addSubview(timeNeededLabel_);
    addBottomLine();
}

void ActiveSurveyCell::setActiveSurveyCellFrame(const ActiveSurveyCellFrame& frame) {
    frame_ = frame;
    const QuestionnaireModel& model = frame.activeSurveyModel();

    // The views SurveyCell shares are placed first, then this cell's own, each at its rectangle
    // from the frame.
    placeSharedViews(frame);
    numLabel_->setFrame(frame.numLabelF());
    goldIconImageView_->setFrame(frame.goldIconImageViewF());
    disclosureIndicator_->setFrame(frame.disclosureIndicatorF());
    middleSepLineLabel_->setFrame(frame.middleSepLineLabelF());
    hourglassImageView_->setFrame(frame.hourglassImageViewF());
    timeNeededLabel_->setFrame(frame.timeNeededLabelF());

    surveyTitleLabel()->setText(model.project_name);
    numLabel_->setText(QString::number(model.point_c));
    timeNeededLabel_->setText(model.endTimeStr);
    // Only PcClient gets the PC tag. Every other client gets the default tag, the image the
    // constructor names.
    survey_TagsImage()->setImage(ui::Image::imageNamed(model.client == QuestionnaireModel::PcClient
                                                           ? QStringLiteral("Question_TagsForPC")
                                                           : QStringLiteral("survey_Tags")));
}

void ActiveSurveyCell::setShowDisclosureIndicatorOrNot(bool show) {
    // Only hides the arrow. Its rectangle stays, so the rest of the row does not move.
    showDisclosure_ = show;
    disclosureIndicator_->setHidden(!show);
}
