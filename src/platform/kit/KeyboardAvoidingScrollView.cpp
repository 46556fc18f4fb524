#include "platform/kit/KeyboardAvoidingScrollView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Keyboard.h"

#include <QApplication>
#include <QRectF>
#include <algorithm>

namespace kit {

KeyboardAvoidingScrollView::KeyboardAvoidingScrollView(const ui::Rect& frame)
    : ui::ScrollView(frame) {
    auto& center = ns::NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::WillShowNotification, [this](const ns::Notification& n) {
        keyboardWillShow(ui::Rect::fromQRectF(n.userInfo.value(QStringLiteral("frame")).toRectF()));
    });
    center.addObserver(this, Keyboard::WillHideNotification,
                       [this](const ns::Notification&) { keyboardWillHide(); });
    // Moving from field to field (mouse or tab key) keeps the new one visible too.
    focusFollower_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (covered_ > 0 && now && isAncestorOf(now))
                scrollFirstResponderToVisible();
        });
}

KeyboardAvoidingScrollView::~KeyboardAvoidingScrollView() {
    // The fields inside are deleted after this part of the view is gone, and the focus leaving
    // them is announced then: it must not reach this view any more.
    disconnect(focusFollower_);
}

void KeyboardAvoidingScrollView::keyboardWillShow(const ui::Rect& keyboard) {
    if (!uiWindow())
        return;
    const ui::Rect mine = convertRectToView(bounds(), nullptr);
    const double covered = std::max(0.0, mine.maxY() - std::max(mine.minY(), keyboard.minY()));
    if (covered_ == 0)
        savedBottomInset_ = contentInset().bottom;
    covered_ = covered;
    ui::EdgeInsets inset = contentInset();
    inset.bottom = savedBottomInset_ + covered;
    setContentInset(inset);
    scrollFirstResponderToVisible();
}

void KeyboardAvoidingScrollView::keyboardWillHide() {
    if (covered_ == 0)
        return;
    covered_ = 0;
    ui::EdgeInsets inset = contentInset();
    inset.bottom = savedBottomInset_;
    setContentInset(inset);
    setContentOffset(clampedOffset(contentOffset()));
}

void KeyboardAvoidingScrollView::scrollFirstResponderToVisible() {
    ui::View* responder = ui::View::currentFirstResponder();
    if (!responder || responder == this || !responder->isDescendantOfView(this))
        return;
    // The field in content coordinates, with padding, inside the part the keyboard leaves.
    const ui::Rect field = responder->convertRectToView(responder->bounds(), this);
    const ui::Rect wanted = field.inset({-FieldPadding, 0, -FieldPadding, 0});
    const double visibleHeight = frame().height() - contentInset().bottom;
    ui::Point offset = contentOffset();
    if (wanted.maxY() > offset.y + visibleHeight)
        offset.y = wanted.maxY() - visibleHeight;
    if (wanted.minY() < offset.y + contentInset().top)
        offset.y = wanted.minY() - contentInset().top;
    setContentOffset(clampedOffset(offset));
}

bool KeyboardAvoidingScrollView::didTapContent(ui::Point) {
    return endEditing(true);
}

} // namespace kit
