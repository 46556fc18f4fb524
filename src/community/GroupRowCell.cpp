/*
 * Builds the views that all rows of a group's page share and gives subclasses two tools. addLabel
 * makes labels inside the down view, and placeCard applies a GroupRowFrame's shared rectangles
 * before a row places its own views.
 */
#include "community/GroupRowCell.h"

#include "common/widgets/AppColors.h"
#include "community/GroupRowFrame.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// A line is a label with only a background colour; its 0.5-point height comes from the frame.
ui::Label* hairLine(ui::View* parent) {
    auto* line = new ui::Label;
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}
} // namespace

GroupRowCell::GroupRowCell(const QString& reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Taps don't highlight the row.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(AppColors::band);
    downView_ = new ui::View;
    downView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(downView_);
    disclosureIndicator_ = new ui::ImageView;
    disclosureIndicator_->setImage(ui::Image::imageNamed(QStringLiteral("DisclosureIndicator")));
    downView_->addSubview(disclosureIndicator_);
    downSepLineLabel_ = hairLine(downView_);
    // The top line is added to the content view after the down view, so it draws over the card's
    // top edge, where both start at y 15.
    topSepLineLabel_ = hairLine(contentView());
}

ui::Label* GroupRowCell::addLabel(const ui::Font& font, const ui::Color& color) {
    auto* label = new ui::Label;
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    // Labels go in the down view, so their frames use its coordinates.
    downView_->addSubview(label);
    return label;
}

void GroupRowCell::placeCard(const GroupRowFrame& frame) {
    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    downView_->setFrame(frame.downViewF());
    disclosureIndicator_->setFrame(frame.disclosureIndicatorF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());
}
