/*
 * Checks that text fields and text views ask a delegate before each edit, and checks what they do
 * with the answer. LimitingDelegate refuses any edit that would make the text longer than its
 * limit. It also records each question a text field asks and counts Return presses. Form builds a
 * screen holding one field, wires it to that delegate and to a counter of EditingChanged events,
 * and shows it through the driver. sendKey sends raw key press and release events to the field's
 * Qt editor. The tests cover driver typing, keys, paste, text set by code, a handler that cuts
 * text, a left view, ending editing, and a text view.
 */
#include "support/Printing.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Allows at most `limit` characters and records every question, as forms that cut input do.
class LimitingDelegate : public TextFieldDelegate, public TextViewDelegate {
public:
    // An edit is allowed when the text keeps at most this many characters.
    int limit = 4;
    struct Question {
        QString textBefore;
        Range range;
        QString replacement;
    };
    // Only text-field questions are recorded; the text view's are not.
    std::vector<Question> asked;
    int returns = 0;

    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField* field, Range range,
                                                                 const QString& s) override {
        asked.push_back({field->text(), range, s});
        // The result length is the old length, minus the replaced range, plus the replacement.
        // With "1234", adding "5" at (4, 0) gives 4 - 0 + 1 = 5, which is refused.
        return field->text().size() - range.length + s.size() <= limit;
    }
    bool textFieldShouldReturn(TextField*) override {
        ++returns;
        return true;
    }
    bool textViewShouldChangeTextInRangeReplacementText(TextView* view, Range range,
                                                        const QString& s) override {
        return view->text().size() - range.length + s.size() <= limit;
    }
};

struct Form {
    support::ScreenDriver driver;
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    // The field is added to the screen's view in the constructor, and the test reaches it only
    // through this pointer.
    TextField* field = new TextField({0, 100, 320, 44});
    LimitingDelegate delegate;
    int changes = 0;

    Form() {
        field->setPlaceholder(QStringLiteral("手机号码"));
        // The delegate and the counter are attached before show, so every edit after that is
        // checked and counted.
        field->setDelegate(&delegate);
        field->addTarget([this] { ++changes; }, ControlEvent::EditingChanged);
        screen->view()->addSubview(field);
        driver.show(screen);
    }
};

// Each event goes synchronously to the editor widget, so the editor has handled it before the
// function returns.
void sendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(TextField, DelegateRefusesTypingBeyondItsLimitBeforeTheTextChanges) {
    Form form;
    ASSERT_EQ(form.driver.findTextField(QStringLiteral("手机号码")), form.field);

    // The call returns false because the last two characters were refused. It still types the
    // first four, and each character asks the delegate once: six questions.
    EXPECT_FALSE(form.driver.type(form.field, QStringLiteral("123456")));

    EXPECT_EQ(form.field->text(), QStringLiteral("1234"));
    EXPECT_EQ(form.changes, 4);
    ASSERT_EQ(form.delegate.asked.size(), 6u);
    EXPECT_EQ(form.delegate.asked[2].textBefore, QStringLiteral("12"));
    // The third character is asked as an insert at the end of "12".
    EXPECT_EQ(form.delegate.asked[2].range, Range(2, 0));
    EXPECT_EQ(form.delegate.asked[5].replacement, QStringLiteral("6"));
    EXPECT_TRUE(form.field->isFirstResponder());
}

TEST(TextField, KeysFromTheKeyboardPassTheSameCheck) {
    Form form;
    ASSERT_TRUE(form.field->becomeFirstResponder());
    for (const QChar c : QStringLiteral("abcdef"))
        sendKey(form.field->editor(), Qt::Key_A + (c.unicode() - 'a'), QString(c));
    sendKey(form.field->editor(), Qt::Key_Backspace, {});

    EXPECT_EQ(form.field->text(), QStringLiteral("abc"));
    EXPECT_EQ(form.field->editor()->text(), QStringLiteral("abc"));
    EXPECT_EQ(form.changes, 5);
    // Backspace asks to replace the last character with nothing. Four accepted letters plus the
    // deletion give five changes.
    EXPECT_EQ(form.delegate.asked.back().range, Range(3, 1));
    EXPECT_EQ(form.delegate.asked.back().replacement, QString());

    sendKey(form.field->editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form.delegate.returns, 1);
}

TEST(TextField, PasteIsOneEditAndCodeSetsTextWithoutAsking) {
    Form form;
    // A paste asks the delegate once for the whole string. Five characters are over the limit, so
    // nothing is inserted.
    EXPECT_FALSE(form.driver.paste(form.field, QStringLiteral("12345")));
    EXPECT_TRUE(form.field->text().isEmpty());
    EXPECT_TRUE(form.driver.paste(form.field, QStringLiteral("1234")));
    EXPECT_EQ(form.delegate.asked.size(), 2u);

    // Text set by code skips the delegate and raises no EditingChanged event, so both counts stay
    // as they were.
    form.field->setText(QStringLiteral("far too long"));
    EXPECT_EQ(form.field->text(), QStringLiteral("far too long"));
    EXPECT_EQ(form.delegate.asked.size(), 2u);
    EXPECT_EQ(form.changes, 1);
}

TEST(TextField, EditingChangedHandlerMayCutTheText) {
    Form form;
    // The limit is raised so that only the handler below cuts the text.
    form.delegate.limit = 100;
    form.field->setSecureTextEntry(true);
    form.field->addTarget(
        [&] {
            // This runs after Form's counter target. Any text of 13 or more characters is cut back
            // to its first 12, so the 20-character paste is cut off whole.
            if (form.field->text().size() >= 13)
                form.field->setText(form.field->text().left(12));
        },
        ControlEvent::EditingChanged);

    form.driver.type(form.field, QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(form.field->text(), QStringLiteral("abcdefghijkl"));
    form.driver.paste(form.field, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(form.field->text(), QStringLiteral("abcdefghijkl"));
}

TEST(TextField, LeftViewPushesTheTextInAndEndEditingResigns) {
    Form form;
    form.field->setLeftView(new View({0, 0, 70, 44}));
    form.field->setLeftViewMode(TextFieldViewMode::Always);
    form.field->layoutIfNeeded();
    // The 70-point left view shifts the text rectangle's x to 70.
    EXPECT_EQ(form.field->textRectForBounds(form.field->bounds()).x(), 70);
    EXPECT_EQ(form.field->leftView()->frame(), Rect(0, 0, 70, 44));

    std::vector<QString> events;
    form.field->addTarget([&] { events.push_back(QStringLiteral("begin")); },
                          ControlEvent::EditingDidBegin);
    form.field->addTarget([&] { events.push_back(QStringLiteral("end")); },
                          ControlEvent::EditingDidEnd);
    form.field->becomeFirstResponder();
    // endEditing(true) makes the field resign, which raises the begin and end events in that
    // order.
    EXPECT_TRUE(form.screen->view()->endEditing(true));
    EXPECT_FALSE(form.field->isFirstResponder());
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("begin"), QStringLiteral("end")}));
}

TEST(TextView, RefusedEditsLeaveTheTextAsItWas) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ViewController>());
    auto* view = new TextView({0, 100, 320, 120});
    LimitingDelegate delegate;
    view->setDelegate(&delegate);
    screen->view()->addSubview(view);

    // The text view applies the same length check, so only the first four characters stay.
    EXPECT_FALSE(driver.type(view, QStringLiteral("反馈内容很长")));
    EXPECT_EQ(view->text(), QStringLiteral("反馈内容"));
    // A backward delete on four characters leaves three.
    EXPECT_TRUE(view->deleteBackward());
    EXPECT_EQ(view->text(), QStringLiteral("反馈内"));
}
