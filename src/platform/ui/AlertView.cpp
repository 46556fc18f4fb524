/*
 * Builds an alert: a dimmed full-window overlay with a centred, fixed-width box holding title,
 * message and buttons separated by hairlines. buttonTitles_ is the source of truth; rebuildButtons
 * recreates every button and line from it, and layoutSubviews sizes the box from label heights and
 * button count. show() attaches to the key window and lists the alert process-wide; a tap closes
 * it, then tells the delegate, the handler and the delegate again.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <algorithm>

namespace ui {

namespace {

constexpr double kWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPadding = 18;
const Color kLine = Color::rgb(219, 219, 223);

// Alerts shown now, oldest first; QPointers turn null when an alert is deleted, and visibleAlerts
// skips those.
std::vector<QPointer<AlertView>>& shownAlerts() {
    static std::vector<QPointer<AlertView>> list;
    return list;
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : delegate_(delegate), title_(title), message_(message) {
    setBackgroundColor(Color::colorWithWhite(0, 0.4));
    box_ = new View;
    box_->setBackgroundColor(Color::colorWithWhite(0.97, 1));
    box_->setCornerRadius(7);
    box_->setClipsToBounds(true);
    addSubview(box_);
    titleLabel_ = new Label;
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    messageLabel_ = new Label;
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(messageLabel_);
    if (!cancelButtonTitle.isEmpty()) {
        // Cancel takes index 0 when given, so the others start at 1; without it they start at 0.
        cancelIndex_ = 0;
        buttonTitles_.append(cancelButtonTitle);
    }
    buttonTitles_.append(otherButtonTitles);
    titleLabel_->setText(title);
    messageLabel_->setText(message);
    rebuildButtons();
}

AlertView::~AlertView() {
    std::erase_if(shownAlerts(), [this](const auto& a) { return a.isNull() || a == this; });
}

void AlertView::setTitle(const QString& title) {
    title_ = title;
    titleLabel_->setText(title);
    setNeedsLayout();
}

void AlertView::setMessage(const QString& message) {
    message_ = message;
    messageLabel_->setText(message);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const QString& title) {
    buttonTitles_.append(title);
    rebuildButtons();
    // The new button is always appended, so its index is the count minus one.
    return int(buttonTitles_.size()) - 1;
}

QString AlertView::buttonTitleAtIndex(int index) const {
    return buttonTitles_.value(index);
}

int AlertView::firstOtherButtonIndex() const {
    // With cancel and one other the answer is 1; with cancel alone, 1 equals the size and the
    // answer is -1.
    const int first = cancelIndex_ == 0 ? 1 : 0;
    return first < buttonTitles_.size() ? first : -1;
}

void AlertView::rebuildButtons() {
    // Old buttons and lines leave the box before new ones are made, one line per button, so
    // buttons_ and lines_ stay the same length.
    for (Button* b : buttons_)
        b->removeFromSuperview();
    for (View* l : lines_)
        l->removeFromSuperview();
    buttons_.clear();
    lines_.clear();
    for (int i = 0; i < int(buttonTitles_.size()); ++i) {
        auto* button = new Button;
        button->setTitle(buttonTitles_.at(i));
        button->setTitleColor(Color::systemBlueColor());
        button->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFontOfSize(17)
                                                        : Font::systemFontOfSize(17));
        // Each button captures its index by value, so a tap reports the position it had at the
        // last rebuild.
        button->addTarget([this, i] { tapButtonAtIndex(i); }, ControlEvent::TouchUpInside);
        box_->addSubview(button);
        buttons_.push_back(button);
        auto* line = new View;
        line->setBackgroundColor(kLine);
        box_->addSubview(line);
        lines_.push_back(line);
    }
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    if (Window* window = uiWindow())
        setFrame(window->bounds());
    const double inner = kWidth - 2 * kPadding;
    double y = kPadding;
    // An empty title takes no height, and the 4-point gap before the message appears only below a
    // title.
    const double titleHeight = title_.isEmpty() ? 0 : titleLabel_->sizeThatFits({inner, 0}).height;
    titleLabel_->setFrame({kPadding, y, inner, titleHeight});
    y += titleHeight;
    if (!message_.isEmpty()) {
        y += titleHeight > 0 ? 4 : 0;
        const double h = messageLabel_->sizeThatFits({inner, 0}).height;
        messageLabel_->setFrame({kPadding, y, inner, h});
        y += h;
    } else {
        messageLabel_->setFrame({kPadding, y, inner, 0});
    }
    y += kPadding;
    // Two buttons share a row, cancel on the left; more stack with cancel at the bottom.
    const int n = int(buttons_.size());
    if (n == 2) {
        const int left = cancelIndex_ == 1 ? 1 : 0;
        buttons_[std::size_t(left)]->setFrame({0, y, kWidth / 2, kButtonHeight});
        buttons_[std::size_t(1 - left)]->setFrame({kWidth / 2, y, kWidth / 2, kButtonHeight});
        lines_[0]->setFrame({0, y, kWidth, 0.5});
        lines_[1]->setFrame({kWidth / 2, y, 0.5, kButtonHeight});
        y += kButtonHeight;
    } else {
        // Other buttons keep their order and cancel moves to the bottom, each row with its own top
        // hairline; cancel and two others give the order 1, 2, 0.
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            if (i != cancelIndex_)
                order.push_back(i);
        if (cancelIndex_ >= 0 && cancelIndex_ < n)
            order.push_back(cancelIndex_);
        for (std::size_t k = 0; k < order.size(); ++k) {
            buttons_[std::size_t(order[k])]->setFrame({0, y, kWidth, kButtonHeight});
            lines_[k]->setFrame({0, y, kWidth, 0.5});
            y += kButtonHeight;
        }
    }
    const Rect b = bounds();
    // The box is centred; its height is the accumulated y, e.g. title 20, message 16 and three
    // buttons give 18 + 20 + 4 + 16 + 18 + 132 = 208.
    box_->setFrame({(b.width() - kWidth) / 2, (b.height() - y) / 2, kWidth, y});
}

void AlertView::show() {
    if (showing_)
        return;
    showing_ = true;
    shownAlerts().emplace_back(this);
    // With no key window the alert is marked showing and listed, but attached nowhere.
    if (Window* window = Window::keyWindow()) {
        setFrame(window->bounds());
        window->addSubview(this);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void AlertView::close() {
    showing_ = false;
    std::erase_if(shownAlerts(), [this](const auto& a) { return a.isNull() || a == this; });
    if (superview())
        removeFromSuperview();
    else
        deleteLater();
}

bool AlertView::tapButtonAtIndex(int index) {
    if (!showing_ || index < 0 || index >= numberOfButtons())
        return false;
    close();
    // The QPointer skips the handler and the dismissal callback if the delegate deleted the alert.
    QPointer<AlertView> self(this);
    if (delegate_)
        delegate_->alertViewClickedButtonAtIndex(this, index);
    if (self && handler_)
        handler_(index);
    if (self && delegate_)
        delegate_->alertViewDidDismissWithButtonIndex(this, index);
    return true;
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!showing_)
        return;
    close();
    // Called from code, so the clicked callback and handler are skipped and only the dismissal is
    // reported.
    if (delegate_)
        delegate_->alertViewDidDismissWithButtonIndex(this, index);
}

std::vector<AlertView*> AlertView::visibleAlerts() {
    std::vector<AlertView*> list;
    for (const auto& a : shownAlerts())
        if (a)
            list.push_back(a);
    return list;
}

} // namespace ui
