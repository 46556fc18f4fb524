/*
 * Tests of AppWindow, the shared window the UI is shown in at 320 × 568 points, and of how raw
 * window-system mouse input reaches views. The helpers build QMouseEvents in window coordinates
 * and send them straight to the window's native handle. A click is a press and a release at one
 * point; a drag is a press, five evenly spaced moves and a release. Rows is a 40-row table data
 * source and delegate that records each selected row. Each test adds its views and calls settle()
 * before sending input.
 */
#include "platform/ui/AppWindow.h"
#include "support/Printing.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Mouse input as the desktop window receives it from the window system.
void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // Input goes to the native QWindow, so the AppWindow must already have one.
    QWindow* handle = AppWindow::shared().windowHandle();
    ASSERT_NE(handle, nullptr);
    // The button that changed is always the left one. `buttons` is the state after the event: held
    // during press and moves, none on release, as the window system reports it.
    QMouseEvent event(type, at, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QGuiApplication::sendEvent(handle, &event);
}

void click(QPointF at) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void drag(QPointF from, QPointF to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 5.0, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<IndexPath> selected;
    // 40 rows of 44 points make 1760 points of content, far taller than the 568-point window, so
    // the table can scroll.
    int tableViewNumberOfRowsInSection(TableView*, int) override { return 40; }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView*, const IndexPath& p) override {
        // A fresh cell for each row, with no reuse, which is enough for these tests.
        auto* cell = new TableViewCell;
        cell->textLabel()->setText(QString::number(p.row));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& p) override {
        selected.push_back(p);
    }
};

} // namespace

TEST(AppWindow, ShowsTheKeyWindowAtPhoneSizeWithTheStatusBarOverIt) {
    support::ScreenDriver driver;
    EXPECT_EQ(AppWindow::shared().size(), QSize(320, 568));
    EXPECT_EQ(AppWindow::shared().displayedWindow(), driver.window());
    EXPECT_TRUE(AppWindow::shared().isVisible());

    auto screen = driver.show(std::make_shared<ViewController>());
    screen->view()->setBackgroundColor(Color::blackColor());
    Application::sharedApplication().setStatusBarStyle(StatusBarStyle::LightContent);
    const QImage shot = driver.grab();
    int light = 0;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 20; ++y)
            light += qGray(shot.pixel(x, y)) > 200;
    EXPECT_GT(light, 20); // the clock and the battery, drawn white over the black screen
}

TEST(AppWindow, MouseClicksReachButtonsAndFields) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ViewController>());
    auto* button = new Button({20, 100, 100, 44});
    int ups = 0;
    button->addTarget([&] { ++ups; }, ControlEvent::TouchUpInside);
    auto* field = new TextField({20, 200, 280, 44});
    screen->view()->addSubview(button);
    screen->view()->addSubview(field);
    driver.settle();

    // The button spans x 20–120 and y 100–144, so (70, 122) is its centre. (160, 222) is the
    // centre of the field.
    click({70, 122});
    click({20 + 140, 222});
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(field->isFirstResponder());

    click({300, 400}); // nowhere in particular: the field keeps the keyboard
    EXPECT_TRUE(field->isFirstResponder());
}

TEST(AppWindow, DraggingScrollsATableAndAClickSelectsARow) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<ViewController>());
    auto* table = new TableView({0, 0, 320, 568});
    Rows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    screen->view()->addSubview(table);
    driver.settle();

    // The finger moves 200 points up and the offset follows it by the same 200, within one point.
    drag({160, 400}, {160, 200});
    EXPECT_NEAR(table->contentOffset().y, 200, 1);
    click({160, 22}); // content y 222 at this offset: row 5 of the 44-point rows
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected.front(), IndexPath({0, 5}));

    // From offset 200, a 300-point drag down pulls the content 100 points past the top. On release
    // the offset returns to exactly 0.
    drag({160, 200}, {160, 500}); // past the top: springs back on release
    EXPECT_EQ(table->contentOffset().y, 0);
}
