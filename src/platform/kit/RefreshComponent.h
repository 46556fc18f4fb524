#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

namespace ui {
class Label;
class ScrollView;
} // namespace ui

namespace kit {

// What pull-to-refresh and load-more have in common: a strip inside a scroll view's content
// (owned by the scroll view) that calls its action when a refresh begins and shows its state.
//
// A begin while a refresh is pending or under way does nothing. On a scroll view that is not on
// screen (not shown in a window) the refresh is pending and starts once the view is shown.
// The action runs later on the main thread, never inside beginRefreshing, so it may end the
// refresh or remove the strip at once.
class RefreshComponent : public ui::View {
    Q_OBJECT

public:
    enum class State { Idle, Pulling, Pending, Refreshing };

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == State::Refreshing; }
    State state() const { return state_; }
    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::Label* stateLabel() const { return label_; }
    // The text shown in each state (Pending shows the Refreshing text).
    void setTitle(const QString& title, State state);
    QString titleForState(State state) const;

protected:
    RefreshComponent(double height, std::function<void()> action);
    // Takes its place in the scroll view (added as its subview) and follows its signals. Its
    // event filter and connections end with the strip: a strip deleted with its scroll view never
    // reaches back to it then (the scroll view is no longer whole by the time its children go).
    void attach(ui::ScrollView* scrollView);
    // Leaves the scroll view: gives back the inset it took and is released.
    void detach();

    // Subclasses: where the strip sits, and the inset it needs while refreshing or always.
    virtual void placeInScrollView() = 0;
    virtual void scrollViewDidScroll() {}
    virtual void scrollViewDidEndDragging() {}
    // Makes the refreshing strip visible (called when a refresh starts).
    virtual void revealWhileRefreshing() {}
    virtual void refreshingDidEnd() {}

    void setState(State state);
    // The inset this strip added to the scroll view, kept so it gives back exactly that.
    void addInset(double top, double bottom);
    void removeInset();
    double insetTopAdded() const { return insetTop_; }
    double insetBottomAdded() const { return insetBottom_; }
    double stripHeight() const { return height_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnScreen() const;
    void startRefreshing();

    QPointer<ui::ScrollView> scrollView_;
    ui::Label* label_ = nullptr;
    std::function<void()> action_;
    QString titles_[4];
    State state_ = State::Idle;
    double height_;
    double insetTop_ = 0;
    double insetBottom_ = 0;
};

} // namespace kit
