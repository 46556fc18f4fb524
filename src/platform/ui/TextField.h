#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/Text.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

class QLineEdit;

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField*) { return true; }
    virtual void textFieldDidBeginEditing(TextField*) {}
    virtual bool textFieldShouldEndEditing(TextField*) { return true; }
    virtual void textFieldDidEndEditing(TextField*) {}
    // Asked before every edit by the member (typing, deleting, pasting, a committed input-method
    // composition) with the range of the current text it replaces; false refuses the edit, and
    // the field keeps its text. text() still answers the text before the edit here.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField*, Range,
                                                                         const QString&) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField*) { return true; }
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};

enum class ReturnKeyType { Default, Go, Next, Done, Send, Search, Join };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text. Member edits pass the delegate's check before they happen and then
// send EditingChanged; setText() from code does neither. Chinese and other compositions come
// through Qt's input method and are checked when committed.
class TextField : public Control {
    Q_OBJECT

public:
    explicit TextField(const Rect& frame = {});
    ~TextField() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode);

    // Views at either end, owned by the field; the text runs between them.
    View* leftView() const { return leftView_; }
    void setLeftView(View* view);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    View* rightView() const { return rightView_; }
    void setRightView(View* view);
    TextFieldViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return isFirstResponder(); }

    // Member edits, as the keyboard makes them: checked by the delegate, then EditingChanged.
    // Answer whether the edit happened.
    bool insertText(const QString& text);
    bool deleteBackward();
    bool replaceRange(Range range, const QString& replacement);
    // The return key: asks the delegate, then sends EditingDidEndOnExit.
    void pressReturn();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    Rect leftViewRectForBounds(const Rect& bounds) const;
    Rect rightViewRectForBounds(const Rect& bounds) const;
    Rect textRectForBounds(const Rect& bounds) const;
    void layoutSubviews() override;

    // The widget that takes the keyboard (for hosts and input methods).
    QLineEdit* editor() const;

protected:
    void stateDidChange() override;
    void drawRect(QPainter& painter, const Rect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Editor;
    class Gate;
    friend class Editor;
    friend class Gate;

    bool allowEditorChange(const QString& proposed, int cursor);
    void editorEdited(const QString& text);
    void applyPalette();
    void applySideViews();
    static bool showsIn(TextFieldViewMode mode, bool editing);

    WeakDelegate<TextFieldDelegate> delegate_;
    Editor* editor_ = nullptr;
    Gate* gate_ = nullptr;
    QPointer<View> leftView_;
    QPointer<View> rightView_;
    QString text_;
    QString approved_;
    QString placeholder_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    Color placeholderColor_ = Color::rgb(199, 199, 205);
    TextAlignment alignment_ = TextAlignment::Left;
    KeyboardType keyboard_ = KeyboardType::Default;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
    TextBorderStyle border_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightMode_ = TextFieldViewMode::Never;
    bool secure_ = false;
    bool checking_ = false;
    bool syncing_ = false;
};

} // namespace ui
