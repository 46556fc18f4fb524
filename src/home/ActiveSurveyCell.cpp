#include "home/ActiveSurveyCell.h"

#include "common/AppColors.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

ui::Label* hairLine(ui::View* parent) {
    auto* line = new ui::Label;
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}

ui::ImageView* picture(ui::View* parent, const QString& name) {
    auto* view = new ui::ImageView(name.isEmpty() ? ui::Image() : ui::Image::imageNamed(name));
    parent->addSubview(view);
    return view;
}

} // namespace

ActiveSurveyCell* ActiveSurveyCell::cellWithTableView(ui::TableView* tableView) {
    if (auto* reused = dynamic_cast<ActiveSurveyCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new ActiveSurveyCell;
}

ActiveSurveyCell::ActiveSurveyCell()
    : TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    contentView()->setBackgroundColor(AppColors::band);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    topSepLineLabel_ = hairLine(contentView());
    downView_ = new ui::View;
    downView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(downView_);

    survey_TagsImage_ = picture(downView_, QStringLiteral("survey_Tags"));
    surveyTitleLabel_ = new ui::Label;
    surveyTitleLabel_->setFont(ActiveSurveyCellFrame::titleFont());
    surveyTitleLabel_->setTextColor(ui::Color::blackColor());
    surveyTitleLabel_->setNumberOfLines(1);
    downView_->addSubview(surveyTitleLabel_);
    numLabel_ = new ui::Label;
    numLabel_->setFont(ActiveSurveyCellFrame::pointsFont());
    numLabel_->setTextColor(AppColors::red);
    downView_->addSubview(numLabel_);
    goldIconImageView_ = picture(downView_, QStringLiteral("GoldCoinIcon"));
    disclosureIndicator_ = picture(downView_, QStringLiteral("DisclosureIndicator"));
    middleSepLineLabel_ = hairLine(downView_);
    hourglassImageView_ = picture(downView_, QStringLiteral("Question_Timer"));
    timeNeededLabel_ = new ui::Label;
    timeNeededLabel_->setFont(ActiveSurveyCellFrame::deadlineFont());
    timeNeededLabel_->setTextColor(ui::Color::lightGrayColor());
    timeNeededLabel_->setNumberOfLines(0);
    downView_->addSubview(timeNeededLabel_);
    downSepLineLabel_ = hairLine(downView_);
}

void ActiveSurveyCell::setActiveSurveyCellFrame(const ActiveSurveyCellFrame& frame) {
    frame_ = frame;
    const QuestionnaireModel& model = frame.activeSurveyModel();

    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    downView_->setFrame(frame.downViewF());
    survey_TagsImage_->setFrame(frame.survey_TagsImageF());
    surveyTitleLabel_->setFrame(frame.surveyTitleLabelF());
    numLabel_->setFrame(frame.numLabelF());
    goldIconImageView_->setFrame(frame.goldIconImageViewF());
    disclosureIndicator_->setFrame(frame.disclosureIndicatorF());
    middleSepLineLabel_->setFrame(frame.middleSepLineLabelF());
    hourglassImageView_->setFrame(frame.hourglassImageViewF());
    timeNeededLabel_->setFrame(frame.timeNeededLabelF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());

    surveyTitleLabel_->setText(model.project_name);
    numLabel_->setText(QString::number(model.point_c));
    timeNeededLabel_->setText(model.endTimeStr);
    survey_TagsImage_->setImage(ui::Image::imageNamed(model.client == QuestionnaireModel::PcClient
                                                          ? QStringLiteral("Question_TagsForPC")
                                                          : QStringLiteral("survey_Tags")));
}

void ActiveSurveyCell::setShowDisclosureIndicatorOrNot(bool show) {
    showDisclosure_ = show;
    disclosureIndicator_->setHidden(!show);
}
