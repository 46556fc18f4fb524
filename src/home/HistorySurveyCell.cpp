#include "home/HistorySurveyCell.h"

#include "common/AppColors.h"
#include "home/CircleButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

// The review result that reads as a success is green; every other one is red.
constexpr ui::Color kSuccessGreen = ui::Color::rgb(143, 195, 31);

ui::Label* hairLine(ui::View* parent) {
    auto* line = new ui::Label;
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}

} // namespace

HistorySurveyCell* HistorySurveyCell::cellWithTableView(ui::TableView* tableView) {
    if (auto* reused = dynamic_cast<HistorySurveyCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new HistorySurveyCell;
}

HistorySurveyCell::HistorySurveyCell()
    : TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    contentView()->setBackgroundColor(AppColors::band);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    topSepLineLabel_ = hairLine(contentView());
    downView_ = new ui::View;
    downView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(downView_);

    survey_TagsImage_ = new ui::ImageView;
    downView_->addSubview(survey_TagsImage_);
    surveyTitleLabel_ = new ui::Label;
    surveyTitleLabel_->setFont(HistorySurveyCellFrame::titleFont());
    surveyTitleLabel_->setTextColor(ui::Color::blackColor());
    surveyTitleLabel_->setNumberOfLines(1);
    downView_->addSubview(surveyTitleLabel_);
    satausLabel_ = new ui::Label;
    satausLabel_->setFont(HistorySurveyCellFrame::statusFont());
    satausLabel_->setTextColor(AppColors::red);
    downView_->addSubview(satausLabel_);
    circleBtn_ = new CircleButton;
    circleBtn_->setTitleColor(AppColors::red);
    circleBtn_->titleLabel()->setFont(ui::Font::fontWithName(QStringLiteral("Arial"), 15));
    circleBtn_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    circleBtn_->setImage(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    downView_->addSubview(circleBtn_);
    downSepLineLabel_ = hairLine(downView_);
}

void HistorySurveyCell::setHistorySurveyCellFrame(const HistorySurveyCellFrame& frame) {
    frame_ = frame;
    const QuestionnaireModel2& model = frame.historySurveyModel();

    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    downView_->setFrame(frame.downViewF());
    survey_TagsImage_->setFrame(frame.survey_TagsImageF());
    surveyTitleLabel_->setFrame(frame.surveyTitleLabelF());
    satausLabel_->setFrame(frame.satausLabelF());
    circleBtn_->setFrame(frame.circleBtnF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());

    circleBtn_->setCornerRadius(frame.circleBtnF().width() / 2);
    circleBtn_->setBorderWidth(0.5);
    circleBtn_->setBorderColor(AppColors::red);

    surveyTitleLabel_->setText(model.project_name);
    satausLabel_->setText(model.confirm_satausStr);
    satausLabel_->setTextColor(model.confirm_sataus == QuestionnaireModel2::SuccessStatus
                                   ? kSuccessGreen
                                   : AppColors::red);
    circleBtn_->setTitle(QString::number(model.point));
}
