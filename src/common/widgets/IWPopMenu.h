#pragma once

#include "platform/ui/Overlay.h"

#include <QPointer>
#include <memory>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// A pop-up menu over the whole key window: the caller's content view placed at a rectangle,
// above a clear cover that closes the menu when tapped outside the content. Made per showing;
// shown by showRect, gone (and released) after dismiss. The menu owns its content view.
class IWPopMenu : public ui::Overlay {
    Q_OBJECT

public:
    explicit IWPopMenu(ui::View* contentView);
    ~IWPopMenu() override;

    ui::View* contentView() const { return contentView_; }
    ui::Button* cover() const { return cover_; }
    ui::ImageView* container() const { return container_; }

    // Covers the key window (window coordinates) and shows the content at `rect`. Without a key
    // window nothing is shown.
    void showRect(const ui::Rect& rect);
    // Removes the menu at once, without animation; on a removed menu nothing happens.
    void dismiss();
    // A tap outside the content.
    void coverBtnOnClick();

    void layoutSubviews() override;

signals:
    // The menu left the window (by the cover or by a caller's dismiss).
    void dismissed();

private:
    QPointer<ui::View> contentView_;
    std::unique_ptr<ui::View> pendingContent_; // held until the menu is shown
    ui::Button* cover_ = nullptr;
    ui::ImageView* container_ = nullptr;
};
