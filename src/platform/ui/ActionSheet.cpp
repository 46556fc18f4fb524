/*
 * Builds an action sheet: a dimmed full-window overlay with a bottom panel holding an optional
 * title and one button per choice. The constructor fixes the index order and makes the buttons,
 * showInView attaches the sheet and lists it process-wide, and layoutSubviews stacks the rows
 * upward from the bottom. A tap closes the sheet, then tells the delegate and the handler.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QPointer>

namespace ui {

namespace {

constexpr double kMargin = 8;
constexpr double kRowHeight = 44;
constexpr double kTitleHeight = 44;

// Sheets shown now, oldest first; an entry turns null when its sheet is deleted, and visibleSheets
// skips those.
std::vector<QPointer<ActionSheet>>& shownSheets() {
    static std::vector<QPointer<ActionSheet>> list;
    return list;
}

} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles)
    : delegate_(delegate), title_(title) {
    setBackgroundColor(Color::colorWithWhite(0, 0.4));
    if (!destructiveButtonTitle.isEmpty()) {
        // Destructive takes index 0 and cancel is appended last, so a destructive title, two
        // others and cancel get 0, 1-2 and 3.
        destructiveIndex_ = 0;
        titles_.append(destructiveButtonTitle);
    }
    titles_.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        cancelIndex_ = int(titles_.size());
        titles_.append(cancelButtonTitle);
    }
    panel_ = new View;
    addSubview(panel_);
    titleLabel_ = new Label;
    titleLabel_->setText(title);
    titleLabel_->setFont(Font::systemFontOfSize(13));
    titleLabel_->setTextColor(Color::rgb(143, 143, 143));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setBackgroundColor(Color::colorWithWhite(0.97));
    panel_->addSubview(titleLabel_);
    for (int i = 0; i < int(titles_.size()); ++i) {
        auto* button = new Button;
        button->setTitle(titles_.at(i));
        button->setBackgroundColor(Color::colorWithWhite(0.97));
        button->setTitleColor(i == destructiveIndex_ ? Color::rgb(255, 59, 48)
                                                     : Color::systemBlueColor());
        button->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFontOfSize(20)
                                                        : Font::systemFontOfSize(20));
        button->addTarget([this, i] { tapButtonAtIndex(i); }, ControlEvent::TouchUpInside);
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
    // Without a cancel button a tap on the dimmed area does nothing and the sheet stays.
    addTapGestureRecognizer([this] {
        if (cancelIndex_ >= 0)
            tapButtonAtIndex(cancelIndex_);
    });
}

ActionSheet::~ActionSheet() {
    std::erase_if(shownSheets(), [this](const auto& s) { return s.isNull() || s == this; });
}

void ActionSheet::layoutSubviews() {
    if (Window* window = uiWindow())
        setFrame(window->bounds());
    // Rows stack with 0.5-point gaps as separators, cancel set apart by kMargin. A title, two
    // others and cancel give y = 44.5 + 89 + 8 + 44 = 185.5.
    const double w = bounds().width() - 2 * kMargin;
    double y = 0;
    titleLabel_->setHidden(title_.isEmpty());
    if (!title_.isEmpty()) {
        titleLabel_->setFrame({0, 0, w, kTitleHeight});
        y = kTitleHeight + 0.5;
    }
    for (int i = 0; i < int(buttons_.size()); ++i) {
        if (i == cancelIndex_)
            continue;
        buttons_[std::size_t(i)]->setFrame({0, y, w, kRowHeight});
        y += kRowHeight + 0.5;
    }
    if (cancelIndex_ >= 0) {
        y += kMargin;
        buttons_[std::size_t(cancelIndex_)]->setFrame({0, y, w, kRowHeight});
        y += kRowHeight;
    }
    // The panel is as tall as the accumulated y and sits kMargin above the bottom edge.
    panel_->setFrame({kMargin, bounds().height() - y - kMargin, w, y});
}

void ActionSheet::showInView(View* view) {
    if (showing_)
        return;
    showing_ = true;
    shownSheets().emplace_back(this);
    // With no window at all the sheet is still marked showing and listed, but attached nowhere.
    Window* window = view ? view->uiWindow() : nullptr;
    if (!window)
        window = Window::keyWindow();
    if (window) {
        setFrame(window->bounds());
        window->addSubview(this);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void ActionSheet::close() {
    showing_ = false;
    std::erase_if(shownSheets(), [this](const auto& s) { return s.isNull() || s == this; });
    // A sheet in a window is taken out of it; one never attached is handed to deleteLater.
    if (superview())
        removeFromSuperview();
    else
        deleteLater();
}

bool ActionSheet::tapButtonAtIndex(int index) {
    if (!showing_ || index < 0 || index >= numberOfButtons())
        return false;
    // close() runs first, so callbacks see the sheet already hidden and unlisted; the QPointer
    // skips the handler if the delegate deleted the sheet.
    close();
    QPointer<ActionSheet> self(this);
    if (delegate_)
        delegate_->actionSheetClickedButtonAtIndex(this, index);
    if (self && handler_)
        handler_(index);
    return true;
}

// Closes without telling the delegate or handler; the index and animated flag are not used.
void ActionSheet::dismissWithClickedButtonIndex(int, bool) {
    if (showing_)
        close();
}

std::vector<ActionSheet*> ActionSheet::visibleSheets() {
    std::vector<ActionSheet*> list;
    for (const auto& s : shownSheets())
        if (s)
            list.push_back(s);
    return list;
}

} // namespace ui
