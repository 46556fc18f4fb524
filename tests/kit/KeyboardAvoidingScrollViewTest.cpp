/*
 * Drives a KeyboardAvoidingScrollView with the shared kit::Keyboard. While a field inside it is
 * first responder, showing a keyboard must add the covered height to the bottom inset and scroll
 * that field into view, and hiding it must take the height back. A tap on a view that is not a
 * field must end editing, and deleting the form mid-edit must not hold the focus. Each test builds
 * a fresh Form, whose destructor resets the keyboard so that no test inherits another's keyboard
 * state.
 */
#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/kit/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

// A form under a 64-point bar: a field near the top, a label, a field low in the content.
struct Form {
    Form() {
        // The form runs from 64 to 64 + 504 = 568, so a keyboard of height h covers its lowest h
        // points.
        form = new kit::KeyboardAvoidingScrollView({0, 64, 320, 504});
        form->setContentSize({320, 700});
        high = new ui::TextField({0, 20, 320, 44});
        note = new ui::Label({0, 100, 320, 40});
        note->setText(QStringLiteral("说明"));
        // Enabled so that the tap in TapOutsideTheFieldsEndsEditing lands on the label itself, a
        // view that is not a text field.
        note->setUserInteractionEnabled(true);
        low = new ui::TextField({0, 400, 320, 44});
        form->addSubview(high);
        form->addSubview(note);
        form->addSubview(low);
        driver.window()->addSubview(form);
        driver.settle();
    }
    ~Form() { kit::Keyboard::reset(); }
    support::ScreenDriver driver;
    kit::KeyboardAvoidingScrollView* form;
    ui::TextField* high;
    ui::Label* note;
    ui::TextField* low;
};

} // namespace

TEST(KeyboardAvoidingScrollView, KeyboardMovesTheEditedFieldAboveItAndHidingGivesBackTheInset) {
    Form f;
    f.form->setContentInset({0, 0, 49, 0});
    ASSERT_TRUE(f.low->becomeFirstResponder());

    kit::Keyboard::show(216);

    // The keyboard's top is at 352 in the window: it covers the form's lowest 216 points.
    EXPECT_DOUBLE_EQ(f.form->coveredHeight(), 216);
    EXPECT_DOUBLE_EQ(f.form->contentInset().bottom, 49 + 216);
    // Worked numbers: 504 − (49 + 216) = 239 points stay visible, so this bottom is offset + 239,
    // and equal to 444 + FieldPadding it puts the offset at 205 + FieldPadding.
    const double visibleBottom =
        f.form->contentOffset().y + f.form->frame().height() - f.form->contentInset().bottom;
    EXPECT_DOUBLE_EQ(visibleBottom, 400 + 44 + kit::KeyboardAvoidingScrollView::FieldPadding);

    kit::Keyboard::hide();

    EXPECT_DOUBLE_EQ(f.form->coveredHeight(), 0);
    EXPECT_DOUBLE_EQ(f.form->contentInset().bottom, 49);
    // Only a bound is checked: once the inset shrinks, the offset must not lie past the new
    // maximum.
    EXPECT_LE(f.form->contentOffset().y, f.form->maximumContentOffset().y);
}

TEST(KeyboardAvoidingScrollView, AFieldAlreadyVisibleStaysWhereItIs) {
    Form f;
    ASSERT_TRUE(f.high->becomeFirstResponder());
    kit::Keyboard::show();
    // The high field spans 20 to 64, inside the visible points, so no scroll is needed.
    EXPECT_DOUBLE_EQ(f.form->contentOffset().y, 0);
}

TEST(KeyboardAvoidingScrollView, TapOutsideTheFieldsEndsEditing) {
    Form f;
    ASSERT_TRUE(f.driver.type(f.high, QStringLiteral("13912345678")));
    ASSERT_TRUE(f.high->isFirstResponder());

    f.driver.tap(f.note);

    EXPECT_FALSE(f.high->isFirstResponder());
    EXPECT_EQ(f.high->text(), QStringLiteral("13912345678"));
}

TEST(KeyboardAvoidingScrollView, GoingWhileAFieldInsideIsEditedLeavesTheFocusElsewhereAlone) {
    Form f;
    auto* outside = new ui::TextField({0, 20, 320, 44});
    f.driver.window()->addSubview(outside);
    ASSERT_TRUE(f.low->becomeFirstResponder());
    kit::Keyboard::show(216);
    ASSERT_GT(f.form->coveredHeight(), 0);

    // The edited field goes with the form, after the form's own part: the focus moves on then.
    delete f.form;
    f.driver.settle();

    ASSERT_TRUE(outside->becomeFirstResponder());
    EXPECT_TRUE(outside->isFirstResponder());
}
