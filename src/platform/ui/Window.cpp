#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"

#include <QPointer>
#include <algorithm>

namespace ui {

namespace {

QPointer<Window>& keySlot() {
    static QPointer<Window> key;
    return key;
}

std::vector<Window*>& allWindows() {
    static std::vector<Window*> list;
    return list;
}

} // namespace

Window::Window(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    allWindows().push_back(this);
}

Window::Window() : Window(Screen::mainScreen().bounds()) {}

Window::~Window() {
    std::erase(allWindows(), this);
}

Window* Window::keyWindow() {
    return keySlot().data();
}

std::vector<Window*> Window::windows() {
    return allWindows();
}

void Window::makeKeyAndVisible() {
    keySlot() = this;
    emit becameKey();
}

} // namespace ui
