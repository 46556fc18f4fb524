/*
 * Builds taps with short factory helpers and plays them against the screen driver. `perform`
 * retries one tap inside `waitUntil` until no overlay covers the screen and the target accepts it.
 * `depth` counts stacked screens across presented levels. `walk` plays a Way's taps, checks the
 * title it reaches, the depth and the shown text, and runs the caller's hook. It then has
 * `comeBackTo` tap back to the starting depth and compares the navigation titles with those it
 * recorded first. Every wait uses the same `timeout_`.
 */
#include "support/MemberWalk.h"

#include "common/widgets/HUDView.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "support/ScreenDriver.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace support {

Tap text(const char* shown) {
    return {Tap::On::Text, QString::fromUtf8(shown)};
}
Tap named(const char* objectName) {
    return {Tap::On::Name, QString::fromLatin1(objectName)};
}
Tap row(int section, int index) {
    // The text stays empty, so `describe` prints this tap by its index path.
    return {Tap::On::Row, {}, {section, index}};
}
Tap segment(int index) {
    // Section 0 only fills the path: `perform` reads just `path.row` as the segment index, and
    // `describe` prints `segment(2)` as "[0,2]".
    return {Tap::On::Segment, {}, {0, index}};
}
Tap answer(const char* button) {
    return {Tap::On::Alert, QString::fromUtf8(button)};
}
Tap choose(const char* caption) {
    return {Tap::On::Choice, QString::fromUtf8(caption)};
}

// A tap without text shows as its path, so `row(1,3)` followed by `text("OK")` gives "[1,3] > OK".
QString describe(const std::vector<Tap>& taps) {
    QStringList parts;
    for (const Tap& t : taps)
        parts << (t.what.isEmpty() ? QStringLiteral("[%1,%2]").arg(t.path.section).arg(t.path.row)
                                   : t.what);
    return parts.join(QStringLiteral(" > "));
}

bool MemberWalk::uncovered() const {
    return HUDView::currentOverlay() == nullptr;
}

// The whole lambda reruns on every poll. A tap that fails because its view is not there yet, or
// because an overlay is up, is tried again until `timeout_`; false means no try was ever accepted.
bool MemberWalk::perform(const Tap& tap) const {
    return driver_.waitUntil(
        [&] {
            // Checked on every try, so no tap lands while the loading overlay is shown.
            if (!uncovered())
                return false;
            switch (tap.on) {
            case Tap::On::Text:
                return driver_.tapText(tap.what);
            case Tap::On::Name:
                // Pages side by side repeat their views; the one on screen takes the tap.
                for (ui::View* view : driver_.findAll<ui::View>())
                    if (view->objectName() == tap.what && driver_.tap(view))
                        return true;
                return false;
            case Tap::On::Row: {
                // Only the first table found is used. Its row count is checked first, so
                // `row(0,2)` waits until section 0 holds at least 3 rows.
                const auto tables = driver_.findAll<ui::TableView>();
                return !tables.empty() &&
                       tables.front()->numberOfRowsInSection(tap.path.section) > tap.path.row &&
                       driver_.tapRow(tables.front(), tap.path);
            }
            case Tap::On::Segment: {
                const auto controls = driver_.findAll<ui::SegmentedControl>();
                // The control must be reachable before its segment is tapped; otherwise the poll
                // tries again.
                return !controls.empty() && controls.front()->isReachable() &&
                       controls.front()->tapSegment(tap.path.row);
            }
            case Tap::On::Alert:
                return driver_.answerAlert(tap.what);
            case Tap::On::Choice:
                // The caption picks the button: the first label's text taps the camera button, the
                // second label's taps the album button, and a sheet matching neither is passed
                // over.
                for (PhotoSourceSelectView* sheet : driver_.findAll<PhotoSourceSelectView>()) {
                    if (sheet->firstLabel()->text() == tap.what)
                        return driver_.tap(sheet->cameraButton());
                    if (sheet->secondLabel()->text() == tap.what)
                        return driver_.tap(sheet->albumButton());
                }
                return false;
            }
            return false;
        },
        timeout_);
}

// For example, a tab shell whose selected tab is a stack of 2 screens, with a plain screen
// presented over it, counts 2 + 1 = 3 and returns 2. An empty chain returns -1.
int MemberWalk::depth() const {
    int screens = 0;
    for (const auto& level : driver_.presentedChain()) {
        std::shared_ptr<ui::ViewController> shown = level;
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(level))
            shown = tabs->selectedViewController();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shown);
        screens += stack ? int(stack->viewControllers().size()) : 1;
    }
    return screens - 1;
}

void MemberWalk::comeBackTo(int target) const {
    // At most 8 rounds of back taps. A screen that keeps the depth from falling ends in an
    // assertion, and the final `EXPECT_EQ` reports any depth left over.
    for (int guard = 0; depth() > target && guard < 8; ++guard) {
        const int before = depth();
        // The titles are tried in order in the same poll, and only once no overlay covers the
        // screen.
        ASSERT_TRUE(driver_.waitUntil(
            [&] {
                return uncovered() && (driver_.tapText(QStringLiteral("返回")) ||
                                       driver_.tapText(QStringLiteral("关闭")) ||
                                       driver_.tapText(QStringLiteral("取消")));
            },
            timeout_))
            << "no way back from " << driver_.topController()->title().toStdString();
        // A tap can be accepted before its transition ends, so this waits for the depth to drop
        // below the value it had before the tap.
        ASSERT_TRUE(driver_.waitUntil([&] { return depth() < before && uncovered(); }, timeout_));
    }
    EXPECT_EQ(depth(), target);
}

void MemberWalk::walk(const Way& way, const std::function<void()>& atTheEnd) const {
    SCOPED_TRACE(describe(way.taps).toStdString());
    // Recorded before any tap; the check at the end compares the whole title list against it.
    const QStringList start = driver_.navigationTitles();
    const int startDepth = depth();
    for (const Tap& tap : way.taps)
        ASSERT_TRUE(perform(tap)) << tap.what.toStdString();
    ASSERT_TRUE(driver_.waitUntil(
        [&] { return uncovered() && driver_.topController()->title() == way.title; }, timeout_))
        << "shows " << driver_.topController()->title().toStdString();
    // A segment changes what the screen shows, not the screen.
    if (way.title != start.constLast()) {
        // Checked only when the reached title differs from the starting top title, since a way
        // that ends on the same title may just have switched a segment.
        EXPECT_GT(depth(), startDepth);
    }
    // An empty `shows` skips the text check.
    if (!way.shows.isEmpty()) {
        EXPECT_TRUE(driver_.waitUntil([&] { return driver_.hasText(way.shows); }, timeout_))
            << way.shows.toStdString() << " is not among " << shownTexts().toStdString();
    }
    if (atTheEnd)
        atTheEnd();
    // Runs after `atTheEnd`, so screens the hook opened further are backed out too.
    comeBackTo(startDepth);
    EXPECT_EQ(driver_.navigationTitles(), start);
}

// Texts are joined with '|' so the failure message shows them on one line.
QString MemberWalk::shownTexts() const {
    QStringList texts;
    for (ui::Label* label : driver_.findAll<ui::Label>())
        texts << label->text();
    return texts.join(u'|');
}

} // namespace support
