#pragma once

#include "platform/ui/Overlay.h"
#include "platform/ui/WeakDelegate.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView*, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView*, int /*buttonIndex*/) {}
};

// A message with buttons, drawn over the key window (never an operating-system dialog) and never
// blocking: show() returns at once and the answer comes later through the delegate or the
// handler. Button indexes: the cancel button first (when given), then the others in order.
// Alerts stack: a later alert stands over an earlier one. The key window owns a shown alert; it
// is deleted once the current event has been handled after it is dismissed.
class AlertView : public Overlay {
    Q_OBJECT

public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    AlertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
    // Runs after the delegate, with the same index.
    void setClickedHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    QStringList buttonTitles() const { return buttonTitles_; }
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;

    void show();
    bool isShowing() const { return showing_; }
    // A member's tap on a button: the alert goes, then the delegate and the handler hear of it.
    bool tapButtonAtIndex(int index);
    // Closes from code: the delegate hears only of the dismissal.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The alerts shown now, oldest first; the last is the one on top.
    static std::vector<AlertView*> visibleAlerts();

    void layoutSubviews() override;

private:
    void rebuildButtons();
    void close();

    WeakDelegate<AlertViewDelegate> delegate_;
    std::function<void(int)> handler_;
    QString title_;
    QString message_;
    QStringList buttonTitles_;
    int cancelIndex_ = -1;
    View* box_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* messageLabel_ = nullptr;
    std::vector<Button*> buttons_;
    std::vector<View*> lines_;
    bool showing_ = false;
};

} // namespace ui
