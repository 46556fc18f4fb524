#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

// The full-screen loading overlay: a grey disc in the middle of the key window with a looping
// frame animation and a short text whose trailing dots grow every half second. It covers the
// whole window (tag 888) and takes every touch while it stands. Shown and hidden only through
// the two class functions, so at most one stands on the key window. Main thread only.
class HUDView : public ui::View {
    Q_OBJECT

public:
    static constexpr int OverlayTag = 888;
    static constexpr int TickMilliseconds = 500;

    // Shows an overlay with the title on the key window unless one already stands there (the
    // standing one keeps its texts). Without a key window nothing happens.
    static void showHUDViewWithtitle(const QString& title);
    // Stops the first overlay's timer and removes it from the key window; none: nothing.
    static void hideHUDView();
    // The overlay standing on the key window, or nullptr.
    static HUDView* currentOverlay();
    // Makes this overlay the one that the HTTP tool shows around its requests.
    static void installAsLoadingOverlay();

    explicit HUDView(const ui::Rect& frame);
    ~HUDView() override;

    // Replaces the four texts the label cycles through: T, T., T.., T...
    void setTitle(const QString& title);
    // The timer's tick: the label moves on to the next text (after the last, the first).
    void adChange();

    const QStringList& statusArryM() const { return statusArryM_; }
    ui::Label* statusLabel() const { return statusLabel_; }
    QTimer* timer() const { return timer_; }
    ui::ImageView* disc() const { return disc_; }
    ui::ImageView* animationView() const { return animationView_; }

private:
    void setupSubViews();

    QStringList statusArryM_;
    QPointer<ui::Label> statusLabel_;
    QPointer<QTimer> timer_;
    ui::ImageView* disc_ = nullptr;
    ui::ImageView* animationView_ = nullptr;
};
