#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

class QPlainTextEdit;

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual bool textViewShouldEndEditing(TextView*) { return true; }
    virtual void textViewDidEndEditing(TextView*) {}
    // Asked for every member edit with the range of the current text it replaces; false refuses
    // it and the text stays as it was. text() answers the text before the edit here.
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView*, Range, const QString&) {
        return true;
    }
    virtual void textViewDidChange(TextView*) {}
};

// Several lines of editable (or read-only) text that scroll inside the view.
class TextView : public View {
    Q_OBJECT

public:
    explicit TextView(const Rect& frame = {});

    QString text() const { return text_; }
    void setText(const QString& text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType type);

    TextViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    // Member edits at the cursor, checked by the delegate; answer whether they happened.
    bool insertText(const QString& text);
    bool deleteBackward();
    bool replaceRange(Range range, const QString& replacement);

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void layoutSubviews() override;

    QPlainTextEdit* editor() const;

signals:
    // The text changed, by a member edit (after the delegate heard of it) or from code.
    void textChanged();

private:
    class Editor;
    friend class Editor;
    void editorChanged();
    void showText(const QString& text, int cursor);
    void applyStyle();

    WeakDelegate<TextViewDelegate> delegate_;
    Editor* editor_ = nullptr;
    QString text_;
    Font font_ = Font::systemFontOfSize(12);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    KeyboardType keyboard_ = KeyboardType::Default;
    bool syncing_ = false;
};

} // namespace ui
