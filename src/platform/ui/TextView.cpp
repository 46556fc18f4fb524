/*
 * A multi-line text view whose text lives in the view's own `text_` and is shown and typed into
 * through a private QPlainTextEdit. When the user types, the editor changes first, and
 * `editorChanged` then compares the editor's text with `text_` to find the edit. The delegate is
 * asked about that edit, and the edit is either accepted or undone by a queued `showText`. Member
 * edits ask the delegate before they touch the editor, and `showText` raises `syncing_` so the
 * editor's own change signal is ignored. Editor focus is tied to the first responder: a click that
 * focuses the editor must also make the view first responder.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Overlay.h"
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>

namespace ui {

class TextView::Editor : public QPlainTextEdit {
public:
    explicit Editor(TextView* view) : QPlainTextEdit(view), view_(view) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        // Click focus must pass the same checks as `becomeFirstResponder` (editable, overlay,
        // delegate); when the view is refused, focus is dropped so the editor takes no keys.
        if (!view_->isFirstResponder() && !view_->becomeFirstResponder())
            clearFocus();
    }

private:
    TextView* view_;
};

TextView::TextView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    editor_ = new Editor(this);
    editor_->setFrameShape(QFrame::NoFrame);
    // Only clicks focus the editor directly; other focus comes from `becomeFirstResponder`, which
    // calls setFocus itself.
    editor_->setFocusPolicy(Qt::ClickFocus);
    editor_->setAttribute(Qt::WA_InputMethodEnabled);
    // Together with the transparent Base colour in `applyStyle`, this lets the view's own
    // background show through the editor.
    editor_->viewport()->setAutoFillBackground(false);
    connect(editor_, &QPlainTextEdit::textChanged, this, &TextView::editorChanged);
    applyStyle();
}

QPlainTextEdit* TextView::editor() const {
    return editor_;
}

void TextView::showText(const QString& text, int cursor) {
    // Without this flag, `setPlainText` would reach `editorChanged` as if the user had typed, and
    // the delegate would be asked about a change made from code.
    syncing_ = true;
    editor_->setPlainText(text);
    QTextCursor c = editor_->textCursor();
    // The cursor is kept inside the text: cursor 10 on a 4-character text gives 4, and -1 gives 0.
    c.setPosition(std::clamp(cursor, 0, int(text.size())));
    editor_->setTextCursor(c);
    syncing_ = false;
}

void TextView::setText(const QString& text) {
    text_ = text;
    // Setting text from code skips the delegate and puts the cursor at the end.
    showText(text, int(text.size()));
    emit textChanged();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    applyStyle();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    applyStyle();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    applyStyle();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    editor_->setReadOnly(!editable);
}

void TextView::setKeyboardType(KeyboardType type) {
    keyboard_ = type;
    editor_->setInputMethodHints(inputMethodHintsFor(type));
}

void TextView::applyStyle() {
    editor_->setFont(font_.toQFont());
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, textColor_.toQColor());
    editor_->setPalette(palette);
    QTextOption option = editor_->document()->defaultTextOption();
    option.setAlignment(alignment_ == TextAlignment::Center  ? Qt::AlignHCenter
                        : alignment_ == TextAlignment::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft);
    editor_->document()->setDefaultTextOption(option);
}

void TextView::layoutSubviews() {
    // The editor's size is rounded up, so bounds 99.5 by 40.2 give an editor of 100 by 41.
    editor_->setGeometry(0, 0, int(std::ceil(bounds().width())), int(std::ceil(bounds().height())));
}

void TextView::editorChanged() {
    if (syncing_)
        return;
    const QString now = editor_->toPlainText();
    if (now == text_)
        return;
    // The editor changed already; work out the edit, ask, and put the old text back when refused
    // (after Qt has finished handling the key, never in the middle of it).
    const int cursor = editor_->textCursor().position();
    int prefix = 0;
    const int b = int(text_.size());
    const int a = int(now.size());
    int suffix = 0;
    // The suffix may not reach back past the cursor, so a repeated character is placed at the
    // cursor. Typing "a" at the end of "aa" gives now "aaa" with cursor 3, so the cap is 0 and
    // prefix is 2, which makes range {2,0} with replacement "a".
    while (suffix < std::min({b, a, std::max(0, a - cursor)}) &&
           text_[b - 1 - suffix] == now[a - 1 - suffix])
        ++suffix;
    // Tracing "abc" with X typed after the a (now "aXbc", cursor 2): the suffix cap is 2 and both
    // c and b match, so suffix is 2. The prefix cap is 1 and a matches, so range is {1,0} and the
    // replacement is "X".
    while (prefix < std::min(a, b) - suffix && text_[prefix] == now[prefix])
        ++prefix;
    const Range range{prefix, b - suffix - prefix};
    const QString replacement = now.mid(prefix, a - suffix - prefix);
    // The delegate may destroy this view during the call; the guarded pointer shows that before
    // any member is touched.
    QPointer<TextView> self(this);
    const bool ok = !delegate_ || delegate_->textViewShouldChangeTextInRangeReplacementText(
                                      this, range, replacement);
    if (!self)
        return;
    if (!ok) {
        QMetaObject::invokeMethod(
            this, [this, range] { showText(text_, range.location); }, Qt::QueuedConnection);
        return;
    }
    // `text_` is updated before `textViewDidChange`, so the delegate's `text()` already answers
    // the new text.
    text_ = now;
    if (delegate_)
        delegate_->textViewDidChange(this);
    if (self)
        emit textChanged();
}

bool TextView::replaceRange(Range range, const QString& replacement) {
    const int length = int(text_.size());
    // The range is clamped to the text. With length 5, {7,3} becomes {5,0} (an append), and {2,10}
    // becomes {2,3}.
    range.location = std::clamp(range.location, 0, length);
    range.length = std::clamp(range.length, 0, length - range.location);
    QPointer<TextView> self(this);
    if (delegate_ &&
        !delegate_->textViewShouldChangeTextInRangeReplacementText(this, range, replacement))
        return false;
    if (!self)
        return false;
    QString next = text_;
    next.replace(range.location, range.length, replacement);
    text_ = next;
    // The cursor lands after the inserted text, and `syncing_` inside `showText` keeps
    // `editorChanged` from seeing this as typing.
    showText(next, range.location + int(replacement.size()));
    if (delegate_)
        delegate_->textViewDidChange(this);
    if (self)
        emit textChanged();
    return true;
}

bool TextView::insertText(const QString& text) {
    const QTextCursor c = editor_->textCursor();
    // With no selection the length is 0, so the text is inserted at the cursor.
    return replaceRange({c.selectionStart(), c.selectionEnd() - c.selectionStart()}, text);
}

bool TextView::deleteBackward() {
    const QTextCursor c = editor_->textCursor();
    if (c.hasSelection())
        return replaceRange({c.selectionStart(), c.selectionEnd() - c.selectionStart()}, {});
    // At the very start with nothing selected there is nothing to delete, and the delegate is not
    // asked.
    if (c.position() == 0)
        return false;
    // Deletes one QString unit before the cursor.
    return replaceRange({c.position() - 1, 1}, {});
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || Overlay::keepsKeyboardFor(this))
        return false;
    // The delegate is asked before `View::becomeFirstResponder`, so a refusal leaves the current
    // responder as it was.
    if (delegate_ && !delegate_->textViewShouldBeginEditing(this))
        return false;
    if (!View::becomeFirstResponder())
        return false;
    // When this focus reaches `Editor::focusInEvent`, the view is already first responder, so
    // nothing more happens there.
    editor_->setFocus(Qt::OtherFocusReason);
    if (delegate_)
        delegate_->textViewDidBeginEditing(this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // When the delegate refuses, the view stays first responder and keeps editor focus.
    if (delegate_ && !delegate_->textViewShouldEndEditing(this))
        return false;
    View::resignFirstResponder();
    editor_->clearFocus();
    if (delegate_)
        delegate_->textViewDidEndEditing(this);
    return true;
}

} // namespace ui
