/*
 * Adds a status label and a round points button to the shared survey row, and fills them from a
 * precomputed row frame. The constructor builds these views without frames.
 * setHistorySurveyCellFrame first places them, together with the shared views, from the frame's
 * rectangles, and then sets the texts.
 */
#include "home/HistorySurveyCell.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "home/CircleButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// The review result that reads as a success is green; every other one is red.
constexpr ui::Color kSuccessGreen = ui::Color::rgb(143, 195, 31);

} // namespace

HistorySurveyCell* HistorySurveyCell::cellWithTableView(ui::TableView* tableView) {
    return reusedOrNew<HistorySurveyCell>(tableView);
}

HistorySurveyCell::HistorySurveyCell() : SurveyCell(ReuseIdentifier, QString()) {
    satausLabel_ = new ui::Label;
    satausLabel_->setFont(HistorySurveyCellFrame::statusFont());
    satausLabel_->setTextColor(AppColors::red);
    downView()->addSubview(satausLabel_);
    circleBtn_ = new CircleButton;
    circleBtn_->setTitleColor(AppColors::red);
    circleBtn_->titleLabel()->setFont(AppLook::numberFont(15));
    circleBtn_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    circleBtn_->setImage(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    downView()->addSubview(circleBtn_);
    // The bottom line is added here in the constructor, once per cell, not on each fill.
    addBottomLine();
}

void HistorySurveyCell::setHistorySurveyCellFrame(const HistorySurveyCellFrame& frame) {
    frame_ = frame;
    const QuestionnaireModel2& model = frame.historySurveyModel();

    placeSharedViews(frame);
    satausLabel_->setFrame(frame.satausLabelF());
    circleBtn_->setFrame(frame.circleBtnF());

    // Half the side rounds the square button into a circle: 27.5 for a 55-pt side.
    circleBtn_->setCornerRadius(frame.circleBtnF().width() / 2);
    circleBtn_->setBorderWidth(0.5);
    circleBtn_->setBorderColor(AppColors::red);

    surveyTitleLabel()->setText(model.project_name);
    satausLabel_->setText(model.confirm_satausStr);
    satausLabel_->setTextColor(model.confirm_sataus == QuestionnaireModel2::SuccessStatus
                                   ? kSuccessGreen
                                   : AppColors::red);
    // The points are shown as their decimal text.
    circleBtn_->setTitle(QString::number(model.point));
}
