/*
 * Builds the views every questionnaire row shares and lays them out from a SurveyCellFrame. The
 * constructor makes the top line, the white down view, the tag and the title. Subclasses add their
 * own views and call addBottomLine. placeSharedViews then sets every shared frame, so
 * addBottomLine must run before it.
 */
#include "home/SurveyCell.h"

#include "common/widgets/AppColors.h"
#include "home/SurveyCellFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SurveyCell::SurveyCell(const QString& reuseIdentifier, const QString& tagImageName)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // The band colour shows around the white down view, which covers only the part the frame gives
    // it.
    contentView()->setBackgroundColor(AppColors::band);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    topSepLineLabel_ = hairLine(contentView());
    downView_ = new ui::View;
    downView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(downView_);

    survey_TagsImage_ = picture(downView_, tagImageName);
    surveyTitleLabel_ = new ui::Label;
    surveyTitleLabel_->setFont(SurveyCellFrame::titleFont());
    surveyTitleLabel_->setTextColor(ui::Color::blackColor());
    surveyTitleLabel_->setNumberOfLines(1);
    downView_->addSubview(surveyTitleLabel_);
}

// Made with no frame; placeSharedViews sizes it from the row's frame.
ui::Label* SurveyCell::hairLine(ui::View* parent) {
    auto* line = new ui::Label;
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}

ui::ImageView* SurveyCell::picture(ui::View* parent, const QString& name) {
    auto* view =
        name.isEmpty() ? new ui::ImageView : new ui::ImageView(ui::Image::imageNamed(name));
    parent->addSubview(view);
    return view;
}

void SurveyCell::addBottomLine() {
    downSepLineLabel_ = hairLine(downView_);
}

void SurveyCell::placeSharedViews(const SurveyCellFrame& frame) {
    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    downView_->setFrame(frame.downViewF());
    survey_TagsImage_->setFrame(frame.survey_TagsImageF());
    surveyTitleLabel_->setFrame(frame.surveyTitleLabelF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());
}
