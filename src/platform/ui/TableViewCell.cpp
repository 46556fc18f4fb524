/*
 * Builds one table row: a content view that fills the cell left of any accessory, a hairline
 * separator that stays hidden until the table calls setSeparator, and standard labels and an image
 * view that are made inside the content view on first request. Every getter that creates a
 * subview, and every setter that changes an accessory or the separator, calls setNeedsLayout.
 * layoutSubviews then puts the accessory at the right edge and the image at the left margin, and
 * fits the labels by style into the width that is left. drawRect only paints a grey fill while the
 * cell is selected or highlighted and its selection style is not None.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <algorithm>

namespace ui {

namespace {
// The inset at each side of the text, and the gap between the image and the text.
constexpr double kMargin = 15;
// The space between the title and the value when both are shown in a non-subtitle style.
constexpr double kTitleGap = 8;
const Color kSelectedFill = Color::rgb(217, 217, 217);
const Color kDetailGrey = Color::rgb(142, 142, 147);
const Color kChevron = Color::rgb(199, 199, 204);
} // namespace

// The drawn mark of an accessory type: a chevron or a check.
class TableViewCell::Accessory : public View {
public:
    // layoutSubviews sizes the mark by this 15 by 15 frame, and the mark takes no touches, so a
    // tap on it reaches the cell.
    explicit Accessory(TableViewCellAccessoryType type) : View({0, 0, 15, 15}), type_(type) {
        setUserInteractionEnabled(false);
    }

protected:
    void drawRect(QPainter& p, const Rect& r) override {
        p.setRenderHint(QPainter::Antialiasing);
        // The check runs from the left middle down to a point two-fifths across, then up to the
        // top right.
        if (type_ == TableViewCellAccessoryType::Checkmark) {
            p.setPen(QPen(Color::systemBlueColor().toQColor(), 2));
            p.drawPolyline(QPolygonF(
                {{1, r.height() / 2}, {r.width() / 2.5, r.height() - 3}, {r.width() - 1, 2}}));
            return;
        }
        // Both the disclosure indicator and the detail disclosure button draw this chevron,
        // centred across the mark.
        p.setPen(QPen(kChevron.toQColor(), 2));
        p.drawPolyline(QPolygonF({{r.width() / 2 - 3, 1},
                                  {r.width() / 2 + 3, r.height() / 2},
                                  {r.width() / 2 - 3, r.height() - 1}}));
    }

private:
    TableViewCellAccessoryType type_;
};

// The 320 by 44 frames are only a starting size until the cell gets a frame of its own.
TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : View({0, 0, 320, 44}), style_(style), reuseIdentifier_(reuseIdentifier) {
    setBackgroundColor(Color::whiteColor());
    contentView_ = new View({0, 0, 320, 44});
    addSubview(contentView_);
    separator_ = new View;
    separator_->setHidden(true);
    addSubview(separator_);
}

Label* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = new Label;
        // The Subtitle style uses an 18-point title; every other style uses 17.
        textLabel_->setFont(
            Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 18 : 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

Label* TableViewCell::detailTextLabel() {
    // In the Default style each call returns nullptr and makes no label.
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailLabel_) {
        detailLabel_ = new Label;
        const bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailLabel_->setFont(Font::systemFontOfSize(subtitle ? 12 : 17));
        // In Subtitle the detail is 12-point black; in Value1 and Value2 it is 17-point grey, and
        // only Value1 aligns it right.
        detailLabel_->setTextColor(subtitle ? Color::blackColor() : kDetailGrey);
        if (style_ == TableViewCellStyle::Value1)
            detailLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailLabel_);
        setNeedsLayout();
    }
    return detailLabel_;
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = new ImageView;
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    // The old mark is removed on every call, even for the same type; None makes no new mark.
    if (mark_) {
        mark_->removeFromSuperview();
        mark_ = nullptr;
    }
    if (type == TableViewCellAccessoryType::DisclosureIndicator ||
        type == TableViewCellAccessoryType::Checkmark ||
        type == TableViewCellAccessoryType::DetailDisclosureButton) {
        mark_ = new Accessory(type);
        addSubview(mark_);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View* view) {
    // Passing the current view again returns early, so that view is not deleted.
    if (accessoryView_ == view)
        return;
    delete accessoryView_.data();
    accessoryView_ = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    update();
}

void TableViewCell::setSeparator(bool visible, const Color& color, double insetLeft) {
    separator_->setHidden(!visible);
    separator_->setBackgroundColor(color);
    separatorInset_ = insetLeft;
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    // When there is an accessory view, it is laid out in place of the mark.
    View* accessory = accessoryView_ ? accessoryView_.data() : mark_;
    double contentWidth = w;
    if (accessory) {
        const Size s = accessory->frame().size;
        accessory->setFrame({w - kMargin - s.width, (h - s.height) / 2, s.width, s.height});
        // For a 320-wide cell and a 15-wide accessory: the accessory sits at x 290 and the content
        // width is 320 - 15 - 15 - 5 = 285.
        contentWidth = w - kMargin - s.width - 5;
    }
    contentView_->setFrame({0, 0, contentWidth, h});
    separator_->setFrame({separatorInset_, h - 0.5, w - separatorInset_, 0.5});
    // Keeps the separator drawn above subviews that were added after it, such as an accessory
    // view.
    bringSubviewToFront(separator_);

    double x = kMargin;
    // An image view with no image takes no room, so the text starts at the margin.
    if (imageView_ && !imageView_->image().isNull()) {
        const Size s = imageView_->image().size();
        imageView_->setFrame({kMargin, (h - s.height) / 2, s.width, s.height});
        x = kMargin + s.width + kMargin;
    }
    // With a content width of 285 and no image, the text gets 285 - 15 - 15 = 255; the value is
    // held at 0 so it never goes negative.
    const double textRoom = std::max(0.0, contentWidth - x - kMargin);
    if (style_ == TableViewCellStyle::Subtitle) {
        const double th = textLabel_ ? textLabel_->sizeThatFits({textRoom, 0}).height : 0;
        const double dh = detailLabel_ ? detailLabel_->sizeThatFits({textRoom, 0}).height : 0;
        // The title and the detail are centred as one block, and a missing label counts as height
        // 0.
        const double top = (h - th - dh) / 2;
        if (textLabel_)
            textLabel_->setFrame({x, top, textRoom, th});
        if (detailLabel_)
            detailLabel_->setFrame({x, top + th, textRoom, dh});
        return;
    }
    // The title takes its own width; the value takes the room the title leaves.
    const bool detailShown = detailLabel_ && !detailLabel_->text().isEmpty();
    double titleWidth = detailShown ? 0 : textRoom;
    if (detailShown && textLabel_ && !textLabel_->text().isEmpty())
        titleWidth = std::min(textRoom, textLabel_->sizeThatFits({0, 0}).width);
    if (detailShown) {
        // With 255 of room and a 100-wide title, the value gets at most 255 - 100 - 8 = 147 and
        // ends one margin short of the content edge.
        const double room = std::max(0.0, textRoom - titleWidth - (titleWidth > 0 ? kTitleGap : 0));
        const double detailWidth = std::min(room, detailLabel_->sizeThatFits({0, 0}).width);
        detailLabel_->setFrame({contentWidth - kMargin - detailWidth, 0, detailWidth, h});
    }
    if (textLabel_)
        textLabel_->setFrame({x, 0, titleWidth, h});
}

void TableViewCell::drawRect(QPainter& painter, const Rect& rect) {
    if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None)
        painter.fillRect(QRectF(0, 0, rect.width(), rect.height()), kSelectedFill.toQColor());
}

} // namespace ui
