#pragma once

#include "platform/ui/IndexPath.h"

#include <QString>
#include <functional>
#include <vector>

namespace support {

class ScreenDriver;

// One tap of a member's way: on a text, on a view by its object name, on a row of the front
// table, on a segment of the front segmented control, on a button of the front alert or on the
// choice of a picture sheet captioned with a text.
struct Tap {
    enum class On { Text, Name, Row, Segment, Alert, Choice } on;
    QString what;
    ui::IndexPath path{};
};
Tap text(const char* shown);
Tap named(const char* objectName);
Tap row(int section, int index);
Tap segment(int index);
Tap answer(const char* button);
Tap choose(const char* caption);

// A screen at the end of a way: its title, a text it shows from the sandbox (empty where it
// loads nothing) and the picture's file name where no other test takes one.
struct Way {
    std::vector<Tap> taps;
    QString title;
    QString shows;
    QString screenshot;
};

QString describe(const std::vector<Tap>& taps);

// Walks a member's ways through the screens from where the driver stands, by real taps, each
// once the screen has it and no loading overlay covers the screen, and back with the screens'
// own ways back.
class MemberWalk {
public:
    MemberWalk(const ScreenDriver& driver, int timeoutMs) : driver_(driver), timeout_(timeoutMs) {}

    // No loading overlay covers the screen.
    bool uncovered() const;
    bool perform(const Tap& tap) const;
    // How many screens the member sees stacked, less one: each presented level counts its
    // stack's screens (the tab shell those of its selected tab).
    int depth() const;
    // Taps "返回" (or "关闭", or "取消" on a composer) until `target` screens are left.
    void comeBackTo(int target) const;
    // Walks one way, runs `atTheEnd` on the screen it reaches once that shows its title and what
    // it loads, and comes back to where it started.
    void walk(const Way& way, const std::function<void()>& atTheEnd = {}) const;
    // The labels' texts shown, for a failure's message.
    QString shownTexts() const;

private:
    const ScreenDriver& driver_;
    int timeout_;
};

} // namespace support
