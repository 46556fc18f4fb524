#pragma once

#include "platform/ui/ScrollView.h"

namespace kit {

// A scroll view for forms: while the keyboard covers part of it, its bottom inset grows by the
// covered height and the field being edited is scrolled into the part still visible; when the
// keyboard hides, the inset it had comes back. A tap on the content outside the fields ends
// editing.
class KeyboardAvoidingScrollView : public ui::ScrollView {
    Q_OBJECT

public:
    // Space kept between the edited field and the keyboard.
    static constexpr double FieldPadding = 10;

    explicit KeyboardAvoidingScrollView(const ui::Rect& frame = {});
    ~KeyboardAvoidingScrollView() override;

    // Scrolls the least distance that shows the editing field inside this view (none: nothing).
    void scrollFirstResponderToVisible();
    // The height of this view that the keyboard covers now.
    double coveredHeight() const { return covered_; }

protected:
    bool didTapContent(ui::Point point) override;

private:
    void keyboardWillShow(const ui::Rect& keyboard);
    void keyboardWillHide();

    double covered_ = 0;
    double savedBottomInset_ = 0;
    QMetaObject::Connection focusFollower_;
};

} // namespace kit
