#pragma once

#include "platform/ui/Overlay.h"
#include "platform/ui/WeakDelegate.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet*, int /*buttonIndex*/) {}
};

// Choices that rise from the bottom of the key window, drawn inside it and never blocking.
// Button indexes: the destructive button first (when given), then the others, then cancel.
// A tap on the dimmed area outside the choices counts as the cancel button.
class ActionSheet : public Overlay {
    Q_OBJECT

public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    QString title() const { return title_; }
    ActionSheetDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    void setClickedHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

    int numberOfButtons() const { return int(titles_.size()); }
    QString buttonTitleAtIndex(int index) const { return titles_.value(index); }
    QStringList buttonTitles() const { return titles_; }
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }

    // Shows over the window of `view` (the key window when it has none).
    void showInView(View* view);
    bool isShowing() const { return showing_; }
    bool tapButtonAtIndex(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    static std::vector<ActionSheet*> visibleSheets();

    void layoutSubviews() override;

private:
    void close();

    WeakDelegate<ActionSheetDelegate> delegate_;
    std::function<void(int)> handler_;
    QString title_;
    QStringList titles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    View* panel_ = nullptr;
    Label* titleLabel_ = nullptr;
    std::vector<Button*> buttons_;
    bool showing_ = false;
};

} // namespace ui
