#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace ui {
class Button;
}

// The toolbar over the form's bottom sheets: a cancel item at the left, a done item at the
// right, both in the bold done style, on the light bar colour.
class SheetToolbar : public ui::View {
    Q_OBJECT

public:
    SheetToolbar(const ui::Rect& frame, const QString& cancelTitle, const QString& doneTitle,
                 std::function<void()> cancel, std::function<void()> done);

    ui::Button* cancelButton() const { return cancel_; }
    ui::Button* doneButton() const { return done_; }

    void layoutSubviews() override;

private:
    ui::Button* cancel_ = nullptr;
    ui::Button* done_ = nullptr;
};
