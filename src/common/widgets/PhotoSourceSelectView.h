#pragma once

#include "platform/ui/Overlay.h"

#include <QPointer>
#include <functional>

namespace ui {
class Button;
class Label;
} // namespace ui

// The bottom sheet that offers two sources of a picture or video and a cancel button. It has no
// action of its own: the caller wires cameraButton, albumButton and cancelButton.
//
// popType chooses the pair: 1 text-and-photo or video reply, 2 record or upload a video, any
// other value camera or album.
class PhotoSourceSelectView : public ui::Overlay {
    Q_OBJECT

public:
    static constexpr double Height = 160;

    // A new sheet as its layout builds it (screen width x 160, popType 0); the caller frames it.
    static PhotoSourceSelectView* photoView();
    // The usual showing: a black cover at alpha 0.5 over the host's bounds, and a new sheet at
    // the bottom of the screen over it with the pop type set. dismiss() takes both away.
    static PhotoSourceSelectView* showOnView(ui::View* host, int popType);
    // The same, with a tap on the cover and "取消" closing the sheet.
    static PhotoSourceSelectView* showClosableOnView(ui::View* host, int popType);

    ui::Button* cameraButton() const { return cameraButton_; }
    ui::Label* firstLabel() const { return firstLabel_; }
    ui::Button* albumButton() const { return albumButton_; }
    ui::Label* secondLabel() const { return secondLabel_; }
    ui::Button* cancelButton() const { return cancelButton_; }
    // The cover made by showOnView, or nullptr.
    ui::View* cover() const { return cover_; }

    int popType() const { return popType_; }
    void setPopType(int popType);

    // Takes the sheet and its cover away (both are released).
    void dismiss();
    // An action that dismisses the sheet if it is still there.
    std::function<void()> closer();

    void layoutSubviews() override;

private:
    PhotoSourceSelectView();

    ui::Button* cameraButton_ = nullptr;
    ui::Label* firstLabel_ = nullptr;
    ui::Button* albumButton_ = nullptr;
    ui::Label* secondLabel_ = nullptr;
    ui::Button* cancelButton_ = nullptr;
    ui::View* line_ = nullptr;
    QPointer<ui::View> cover_;
    int popType_ = 0;
};
