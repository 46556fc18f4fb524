/*
 * Wraps a QLineEdit in a Control so that member edits, focus and side views follow the field's own
 * rules. The Gate validator sends each change the editor proposes to allowEditorChange, which
 * turns it into a range and replacement with diff() and asks the delegate; textEdited then copies
 * the accepted text into text_ and sends EditingChanged. Code paths (setText, replaceRange) write
 * text_ first and push it into the editor with syncing_ set, so the Gate lets it through unasked.
 * checking_ marks a delegate check in progress, during which setText defers the editor update to
 * the event loop.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Overlay.h"
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QValidator>

namespace ui {

namespace {

// A change as a range of the old text and the string that replaces it.
struct Edit {
    Range range;
    QString replacement;
};

// The smallest edit that turns `before` into `after`, anchored at the cursor (where the
// inserted text ends) so that typing "a" into "aa" reads as an insertion at the cursor.
Edit diff(const QString& before, const QString& after, int cursor) {
    const int b = int(before.size());
    const int a = int(after.size());
    int suffix = 0;
    // The common tail may not reach left of the cursor in `after`: before "aa", after "aaa",
    // cursor 2 gives maxSuffix 1, suffix 1, prefix 1, so range {1, 0} with "a"; without the cap
    // the suffix would reach 2 and the edit would read as an insertion at 0.
    const int maxSuffix = std::min({b, a, std::max(0, a - cursor)});
    while (suffix < maxSuffix && before[b - 1 - suffix] == after[a - 1 - suffix])
        ++suffix;
    int prefix = 0;
    // The prefix stops where the suffix begins, so the two never overlap and both the range length
    // and the replacement length stay at zero or more.
    const int maxPrefix = std::min(b, a) - suffix;
    while (prefix < maxPrefix && before[prefix] == after[prefix])
        ++prefix;
    return {{prefix, b - suffix - prefix}, after.mid(prefix, a - suffix - prefix)};
}

} // namespace

// Asks the field before Qt applies a member's edit to the editor.
class TextField::Gate : public QValidator {
public:
    // Parented to the field, so Qt deletes it with the field.
    Gate(TextField* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int& pos) const override {
        // Invalid makes QLineEdit drop the proposed text and keep what it showed; Acceptable lets
        // it through.
        return field_->allowEditorChange(input, pos) ? Acceptable : Invalid;
    }

private:
    TextField* field_;
};

// Routes keyboard focus to the field's first-responder state.
class TextField::Editor : public QLineEdit {
public:
    explicit Editor(TextField* field) : QLineEdit(field), field_(field) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        // The base handler runs first so the editor holds focus; if the field is not first
        // responder and refuses to become one (disabled, held by Overlay, or vetoed by the
        // delegate), the focus is given up again.
        QLineEdit::focusInEvent(event);
        if (!field_->isFirstResponder() && !field_->becomeFirstResponder())
            clearFocus();
    }

private:
    TextField* field_;
};

TextField::TextField(const Rect& frame) : Control(frame) {
    editor_ = new Editor(this);
    gate_ = new Gate(this);
    editor_->setFrame(false);
    // Focus comes from a click or from code, never by itself when the window shows.
    editor_->setFocusPolicy(Qt::ClickFocus);
    // From here on, each change Qt proposes to the editor goes through allowEditorChange.
    editor_->setValidator(gate_);
    editor_->setAttribute(Qt::WA_InputMethodEnabled);
    // textEdited fires for user edits only, not for QLineEdit::setText, so code-driven text never
    // sends EditingChanged from here.
    connect(editor_, &QLineEdit::textEdited, this, &TextField::editorEdited);
    connect(editor_, &QLineEdit::returnPressed, this, &TextField::pressReturn);
    applyPalette();
    applySideViews();
}

TextField::~TextField() {
    // The side views are owned by the field; QPointer yields null for a view already destroyed,
    // and deleting null does nothing.
    delete leftView_.data();
    delete rightView_.data();
}

QLineEdit* TextField::editor() const {
    return editor_;
}

// ---- content -------------------------------------------------------------------------------

void TextField::setText(const QString& text) {
    text_ = text;
    // Both are updated so a later Gate check of this same text passes without asking the delegate.
    approved_ = text;
    if (checking_) {
        // Qt is applying (or refusing) an edit right now; the editor follows once it is done.
        QPointer<TextField> self(this);
        // The lambda reads text_ as it stands when it runs, so the last setText before the event
        // loop wins; this path does not refresh the side views.
        QMetaObject::invokeMethod(
            this,
            [this] {
                syncing_ = true;
                editor_->setText(text_);
                syncing_ = false;
            },
            Qt::QueuedConnection);
        return;
    }
    // syncing_ makes the Gate accept the new text without a delegate check.
    syncing_ = true;
    editor_->setText(text);
    syncing_ = false;
    applySideViews();
}

void TextField::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    editor_->setPlaceholderText(placeholder);
}

void TextField::setPlaceholderColor(const Color& color) {
    placeholderColor_ = color;
    applyPalette();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    editor_->setFont(font.toQFont());
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    applyPalette();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    const Qt::Alignment h = alignment == TextAlignment::Center  ? Qt::AlignHCenter
                            : alignment == TextAlignment::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    editor_->setAlignment(h | Qt::AlignVCenter);
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    editor_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type) {
    keyboard_ = type;
    editor_->setInputMethodHints(inputMethodHintsFor(type));
}

void TextField::setBorderStyle(TextBorderStyle style) {
    border_ = style;
    // The rounded style sets a 5-point corner radius and fills a clear background with white;
    // other styles leave radius and background as they were.
    if (style == TextBorderStyle::RoundedRect) {
        setCornerRadius(5);
        if (backgroundColor().isClear())
            setBackgroundColor(Color::whiteColor());
    }
    setNeedsLayout();
    update();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearMode_ = mode;
    applySideViews();
}

void TextField::applyPalette() {
    QPalette palette = editor_->palette();
    // A transparent base lets the field's own background show through the editor; the font is
    // reapplied below as well.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, textColor_.toQColor());
    palette.setColor(QPalette::PlaceholderText, placeholderColor_.toQColor());
    editor_->setPalette(palette);
    editor_->setAutoFillBackground(false);
    editor_->setFont(font_.toQFont());
}

// ---- side views ----------------------------------------------------------------------------

void TextField::setLeftView(View* view) {
    // Passing the current view again returns here, before the delete below would destroy it.
    if (leftView_ == view)
        return;
    // The previous view is destroyed, not just detached.
    delete leftView_.data();
    leftView_ = view;
    if (view)
        addSubview(view);
    applySideViews();
    setNeedsLayout();
    // Layout runs at once so the text rect fits the new view before this returns.
    layoutIfNeeded();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftMode_ = mode;
    applySideViews();
    setNeedsLayout();
    layoutIfNeeded();
}

void TextField::setRightView(View* view) {
    if (rightView_ == view)
        return;
    delete rightView_.data();
    rightView_ = view;
    if (view)
        addSubview(view);
    applySideViews();
    setNeedsLayout();
    layoutIfNeeded();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightMode_ = mode;
    applySideViews();
    setNeedsLayout();
    layoutIfNeeded();
}

bool TextField::showsIn(TextFieldViewMode mode, bool editing) {
    switch (mode) {
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return editing;
    case TextFieldViewMode::UnlessEditing:
        return !editing;
    case TextFieldViewMode::Never:
        break;
    }
    // Never gives false.
    return false;
}

void TextField::applySideViews() {
    const bool editing = isEditing();
    if (leftView_)
        leftView_->setHidden(!showsIn(leftMode_, editing));
    if (rightView_)
        rightView_->setHidden(!showsIn(rightMode_, editing));
    // The clear button also needs text; with an empty text_ it stays off in every mode.
    editor_->setClearButtonEnabled(showsIn(clearMode_, editing) && !text_.isEmpty());
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_)
        return {bounds.x(), bounds.y(), 0, 0};
    const Size s = leftView_->frame().size;
    // The view keeps its own size and is centred vertically: bounds height 30 and a 20-high view
    // give y = bounds.y() + 5.
    return {bounds.x(), bounds.y() + (bounds.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_)
        return {bounds.maxX(), bounds.y(), 0, 0};
    const Size s = rightView_->frame().size;
    return {bounds.maxX() - s.width, bounds.y() + (bounds.height() - s.height) / 2, s.width,
            s.height};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    const double pad = border_ == TextBorderStyle::None ? 0 : 7;
    const bool hasLeft = leftView_ && !leftView_->isHidden();
    const bool hasRight = rightView_ && !rightView_->isHidden();
    // Each side inset is the larger of the border padding and the space a visible side view takes:
    // width 200, Line border, a visible 20-wide left view and no right view give left 20, right 7
    // and text width 173; the width never drops below 0.
    const double left =
        std::max(pad, hasLeft ? leftViewRectForBounds(bounds).maxX() - bounds.x() : 0.0);
    const double right =
        std::max(pad, hasRight ? bounds.maxX() - rightViewRectForBounds(bounds).x() : 0.0);
    return {bounds.x() + left, bounds.y(), std::max(0.0, bounds.width() - left - right),
            bounds.height()};
}

void TextField::layoutSubviews() {
    // Layout uses local coordinates with origin at 0, not the frame's position.
    const Rect b{0, 0, bounds().width(), bounds().height()};
    // Hidden side views keep their last frame.
    if (leftView_ && !leftView_->isHidden())
        leftView_->setFrame(leftViewRectForBounds(b));
    if (rightView_ && !rightView_->isHidden())
        rightView_->setFrame(rightViewRectForBounds(b));
    const Rect text = textRectForBounds(b);
    // Rounding outward (floor x, ceil width and height) keeps the editor covering the whole
    // fractional text rect.
    editor_->setGeometry(int(std::floor(text.x())), 0, int(std::ceil(text.width())),
                         int(std::ceil(b.height())));
}

void TextField::stateDidChange() {
    // The editor is enabled only while the control is, so a disabled field takes no typing.
    editor_->setEnabled(isEnabled());
    Control::stateDidChange();
}

void TextField::drawRect(QPainter& painter, const Rect& rect) {
    if (border_ == TextBorderStyle::None)
        return;
    // A 1-pixel black stroke at alpha 50, inset half a pixel so it lands on whole pixels inside
    // the rect; Line and Bezel both draw square corners.
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.setBrush(Qt::NoBrush);
    const double r = border_ == TextBorderStyle::RoundedRect ? 5 : 0;
    painter.drawRoundedRect(QRectF(0.5, 0.5, rect.width() - 1, rect.height() - 1), r, r);
}

void TextField::mousePressEvent(QMouseEvent* event) {
    // A tap beside the text (on the left view's area) also starts editing.
    becomeFirstResponder();
    Control::mousePressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    Control::mouseReleaseEvent(event);
}

// ---- edits ---------------------------------------------------------------------------------

bool TextField::allowEditorChange(const QString& proposed, int cursor) {
    // syncing_ marks text pushed by code; equality with text_ means nothing changes, and equality
    // with approved_ means the delegate already accepted this string.
    if (syncing_ || proposed == text_ || proposed == approved_)
        return true;
    // The edit is measured against text_, the text before the change, which is also what text()
    // answers to the delegate.
    const Edit edit = diff(text_, proposed, cursor);
    // While set, a setText from inside the delegate defers its editor update.
    checking_ = true;
    QPointer<TextField> self(this);
    const bool ok =
        !delegate_ || delegate_->textFieldShouldChangeCharactersInRangeReplacementString(
                          this, edit.range, edit.replacement);
    // The delegate may destroy the field; then no member is touched and the edit is refused.
    if (!self)
        return false;
    checking_ = false;
    if (ok)
        approved_ = proposed;
    return ok;
}

void TextField::editorEdited(const QString& text) {
    // Ignores edits that arrive while code is pushing text into the editor.
    if (syncing_)
        return;
    text_ = text;
    approved_ = text;
    // Refreshes the clear button, which depends on whether text_ is empty.
    applySideViews();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

bool TextField::replaceRange(Range range, const QString& replacement) {
    const int length = int(text_.size());
    // Clamping keeps the range inside the text: for "abc", {5, 2} becomes {3, 0}, an append, and
    // {1, 10} becomes {1, 2}; the delegate sees the clamped range.
    range.location = std::clamp(range.location, 0, length);
    range.length = std::clamp(range.length, 0, length - range.location);
    QPointer<TextField> self(this);
    if (delegate_ && !delegate_->textFieldShouldChangeCharactersInRangeReplacementString(
                         this, range, replacement))
        return false;
    // The delegate may have destroyed the field during its check.
    if (!self)
        return false;
    QString next = text_;
    next.replace(range.location, range.length, replacement);
    // setText writes the editor with syncing_ set, so the Gate does not ask the delegate a second
    // time.
    setText(next);
    editor_->setCursorPosition(range.location + int(replacement.size()));
    // setText sends no event, so EditingChanged is sent here for the member edit.
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const QString& text) {
    // Without a selection the text goes in at the cursor; a selection is replaced whole.
    Range range{editor_->cursorPosition(), 0};
    if (editor_->hasSelectedText())
        range = {editor_->selectionStart(), int(editor_->selectedText().size())};
    return replaceRange(range, text);
}

bool TextField::deleteBackward() {
    if (editor_->hasSelectedText())
        return replaceRange({editor_->selectionStart(), int(editor_->selectedText().size())}, {});
    const int cursor = editor_->cursorPosition();
    // At the start with nothing selected there is nothing to delete, and the delegate is not
    // asked.
    if (cursor == 0)
        return false;
    // Removes the single QChar before the cursor.
    return replaceRange({cursor - 1, 1}, {});
}

void TextField::pressReturn() {
    QPointer<TextField> self(this);
    // The delegate's answer does not stop the event; EditingDidEndOnExit is sent whenever the
    // field still exists.
    if (delegate_)
        delegate_->textFieldShouldReturn(this);
    if (self)
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

// ---- first responder -----------------------------------------------------------------------

bool TextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    // A disabled field, or one Overlay::keepsKeyboardFor reports, refuses before the delegate is
    // asked.
    if (!canBecomeFirstResponder() || Overlay::keepsKeyboardFor(this))
        return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(this))
        return false;
    // Control's first-responder state is set before the editor takes focus, so
    // Editor::focusInEvent finds isFirstResponder() true and does not call back in.
    if (!Control::becomeFirstResponder())
        return false;
    editor_->setFocus(Qt::OtherFocusReason);
    // Editing starts with the cursor at the end of the text.
    editor_->setCursorPosition(int(text_.size()));
    // Side views and the clear button switch to their editing visibility.
    applySideViews();
    QPointer<TextField> self(this);
    if (delegate_)
        delegate_->textFieldDidBeginEditing(this);
    if (self)
        sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // Only the delegate can keep the field editing; Control's own answer to resigning is not
    // checked.
    if (delegate_ && !delegate_->textFieldShouldEndEditing(this))
        return false;
    Control::resignFirstResponder();
    editor_->clearFocus();
    // Side views and the clear button switch back to their not-editing visibility.
    applySideViews();
    QPointer<TextField> self(this);
    if (delegate_)
        delegate_->textFieldDidEndEditing(this);
    // The delegate may have destroyed the field in textFieldDidEndEditing.
    if (self)
        sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

} // namespace ui
