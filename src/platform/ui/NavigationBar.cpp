/*
 * NavigationBar copies the shared Appearance when it is built, then restyles its title label from
 * its style and title attributes. showItem() records the top item, the back title and the back
 * action, then rebuild() clears the old item views and makes new ones: a back button, buttons for
 * plain bar items, and the items' own custom and title views. It also listens to the item's
 * changed signal so it can rebuild again. layoutSubviews() stacks the back and left views from the
 * left margin and the right views from the right margin, then centres the title in the room left
 * between them. drawRect paints the background image or a fill colour, plus a hair line.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <algorithm>

namespace ui {

namespace {
constexpr double kMargin = 8;
constexpr double kItemSpacing = 8;
constexpr double kContentHeight = 44;
const Color kDefaultBarColor = Color::rgb(247, 247, 247);
} // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    // One Appearance is shared by all bars. Only bars built after a change pick it up, because the
    // constructor copies it.
    static Appearance shared;
    return shared;
}

void NavigationBar::resetAppearance() {
    appearance() = Appearance();
}

// The bar starts as wide as the main screen; the flexible-width mask then makes it follow its
// superview.
NavigationBar::NavigationBar() : View({0, 0, Screen::mainScreen().bounds().width(), kHeight}) {
    const Appearance& a = appearance();
    barTint_ = a.barTintColor;
    // Without an appearance tint, the tint stays the default blue.
    if (a.tintColor)
        tint_ = *a.tintColor;
    translucent_ = a.translucent.value_or(true);
    style_ = a.barStyle.value_or(BarStyle::Default);
    titleAttributes_ = a.titleTextAttributes;
    backgroundImage_ = a.backgroundImage;
    setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    titleLabel_ = new Label;
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    // Sets the title font and colour before any title text arrives.
    restyle();
}

void NavigationBar::setBarTintColor(const Color& color) {
    barTint_ = color;
    update();
}

void NavigationBar::setTintColor(const Color& color) {
    tint_ = color;
    // The buttons take the tint when they are made, so they must be made again to show a new one.
    rebuild();
}

void NavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    update();
}

void NavigationBar::setBarStyle(BarStyle style) {
    style_ = style;
    restyle();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    titleAttributes_ = attributes;
    restyle();
}

void NavigationBar::setBackgroundImage(const Image& image) {
    backgroundImage_ = image;
    update();
}

void NavigationBar::restyle() {
    // The title defaults to bold 17. Its colour comes from the attributes, otherwise white on a
    // Black bar and black on the others.
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFontOfSize(17)));
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(
        style_ == BarStyle::Black ? Color::whiteColor() : Color::blackColor()));
    setNeedsLayout();
}

void NavigationBar::showItem(NavigationItem* item, const QString& backTitle, bool showsBack,
                             std::function<void()> backAction) {
    // Reconnects only when the item changes, so showing the same item again keeps a single
    // connection.
    if (item_ != item) {
        disconnect(itemConnection_);
        item_ = item;
        if (item)
            itemConnection_ =
                connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    backTitle_ = backTitle;
    showsBack_ = showsBack;
    backAction_ = std::move(backAction);
    rebuild();
}

Button* NavigationBar::backButton() const {
    return back_;
}

void NavigationBar::clearItemViews() {
    // The items own these views, so the bar releases them without deleting them. QPointer skips
    // views that are already gone, and the superview check leaves alone a view that now sits
    // elsewhere.
    for (const QPointer<View>& v : borrowed_)
        if (v && v->superview() == this)
            (void)v->takeFromSuperview().release(); // its item owns it
    borrowed_.clear();
    // Custom views are also listed in borrowed_ and are handled above; the removal here is aimed
    // at the buttons the bar made.
    for (const QPointer<View>& v : left_)
        if (v && v->superview() == this)
            v->removeFromSuperview();
    for (const QPointer<View>& v : right_)
        if (v && v->superview() == this)
            v->removeFromSuperview();
    left_.clear();
    right_.clear();
    if (back_) {
        back_->removeFromSuperview();
        back_ = nullptr;
    }
}

View* NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    // A custom view keeps its own frame, because layout resizes only the buttons made here.
    if (View* custom = item->customView()) {
        borrowed_.push_back(custom);
        addSubview(custom);
        return custom;
    }
    auto* button = new Button;
    const TextAttributes attrs = item->titleTextAttributes();
    // The title colour comes first from the item's attributes, then from its tint, then from the
    // bar's tint.
    const Color color = attrs.foregroundColor.value_or(item->tintColor().value_or(tint_));
    button->setTitleColor(color);
    // Unless the item gives a disabled colour, disabled titles use the same colour at 30% alpha.
    button->setTitleColor(item->disabledTitleColor().value_or(color.colorWithAlphaComponent(0.3)),
                          ControlState::Disabled);
    button->titleLabel()->setFont(attrs.font.value_or(item->style() == BarButtonItem::Style::Done
                                                          ? Font::boldSystemFontOfSize(17)
                                                          : Font::systemFontOfSize(17)));
    button->setTitle(item->title());
    button->setImage(item->image());
    button->setEnabled(item->isEnabled());
    // A weak pointer keeps the button from holding the item alive; a tap after the item is gone
    // does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(
        [weak] {
            if (auto strong = weak.lock())
                strong->trigger();
        },
        ControlEvent::TouchUpInside);
    // As wide as its title, measured when the bar is laid out.
    button->setFrame({0, 0, 30, kContentHeight});
    addSubview(button);
    return button;
}

void NavigationBar::rebuild() {
    clearItemViews();
    if (item_) {
        // The back button replaces nothing: it shows only when there are no left items and the
        // item does not hide it.
        if (showsBack_ && !item_->hidesBackButton() && item_->leftBarButtonItems().empty()) {
            back_ = new Button;
            back_->setTitleColor(tint_);
            back_->setTitle(QStringLiteral("‹ ") +
                            (backTitle_.isEmpty() ? QStringLiteral("返回") : backTitle_));
            back_->titleLabel()->setFont(Font::systemFontOfSize(17));
            back_->setFrame({0, 0, 0, kContentHeight});
            // The action is copied into the button, so the button does not read the bar's member
            // when it is tapped.
            auto action = backAction_;
            back_->addTarget(
                [action] {
                    if (action)
                        action();
                },
                ControlEvent::TouchUpInside);
            addSubview(back_);
        }
        for (const auto& item : item_->leftBarButtonItems())
            left_.push_back(viewFor(item));
        for (const auto& item : item_->rightBarButtonItems())
            right_.push_back(viewFor(item));
        if (View* titleView = item_->titleView()) {
            borrowed_.push_back(titleView);
            addSubview(titleView);
        }
        // A title view takes the title's place, so the label is emptied.
        titleLabel_->setText(item_->titleView() ? QString() : item_->title());
    } else {
        titleLabel_->setText({});
    }
    setNeedsLayout();
    // Lays out at once, so the new views have their frames before the next paint.
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    const double w = bounds().width();
    const double top = kStatusHeight;
    auto centreY = [&](View* v) {
        Rect f = v->frame();
        // Centres a view in the 44-point band below the status area; a view 30 high lands at y 20
        // + 7 = 27.
        f.origin.y = top + (kContentHeight - f.height()) / 2;
        return f;
    };
    // The buttons the bar made are as wide as their titles: the back button up to 110 points,
    // an item's at least 30.
    auto madeHere = [&](View* v) {
        // A Button that an item supplied counts as borrowed and keeps its own width.
        return qobject_cast<Button*>(v) &&
               std::find(borrowed_.begin(), borrowed_.end(), v) == borrowed_.end();
    };
    if (back_)
        back_->setFrame(
            {0, 0, std::min(back_->sizeThatFits({}).width, 110.0), kContentHeight});
    for (const auto* side : {&left_, &right_})
        for (View* v : *side)
            if (v && madeHere(v))
                v->setFrame({0, 0, std::max(v->sizeThatFits({}).width, 30.0), kContentHeight});
    double leftEdge = kMargin;
    if (back_) {
        Rect f = centreY(back_);
        f.origin.x = leftEdge;
        back_->setFrame(f);
        leftEdge = f.maxX() + kItemSpacing;
    }
    for (View* v : left_) {
        if (!v)
            continue;
        Rect f = centreY(v);
        f.origin.x = leftEdge;
        v->setFrame(f);
        leftEdge = f.maxX() + kItemSpacing;
    }
    double rightEdge = w - kMargin;
    for (View* v : right_) {
        if (!v)
            continue;
        Rect f = centreY(v);
        f.origin.x = rightEdge - f.width();
        v->setFrame(f);
        rightEdge = f.x() - kItemSpacing;
    }
    // The title is centred on the bar and kept clear of the items at either side.
    const double room = std::max(0.0, 2 * std::min(w / 2 - leftEdge, rightEdge - w / 2));
    if (item_ && item_->titleView()) {
        View* tv = item_->titleView();
        Rect f = centreY(tv);
        // The title view is centred by its own width and is not limited by the room.
        f.origin.x = (w - f.width()) / 2;
        tv->setFrame(f);
    }
    // The label is never wider than the room, and narrower when its text needs less.
    const double titleWidth = std::min(room, titleLabel_->sizeThatFits({0, 0}).width);
    titleLabel_->setFrame({(w - titleWidth) / 2, top, titleWidth, kContentHeight});
}

void NavigationBar::drawRect(QPainter& painter, const Rect& rect) {
    const QRectF area(0, 0, rect.width(), rect.height());
    if (!backgroundImage_.isNull()) {
        // The background image is stretched over the whole bar, status area included.
        painter.drawImage(area, backgroundImage_.toQImage());
    } else {
        // The fill comes from the bar tint, else dark grey for the Black style, else the light
        // default. The translucent flag does not change the painting.
        Color fill = barTint_.value_or(style_ == BarStyle::Black ? Color::rgb(30, 30, 30)
                                                                 : kDefaultBarColor);
        painter.fillRect(area, fill.toQColor());
    }
    // The hair line under the bar.
    painter.fillRect(QRectF(0, rect.height() - 1, rect.width(), 1), QColor(0, 0, 0, 60));
}

} // namespace ui
