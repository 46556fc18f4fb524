/*
 * Function-local statics give each accessor one lazily built shared instance.
 */
#include "platform/ui/Screen.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

Device& Device::currentDevice() {
    static Device device;
    return device;
}

} // namespace ui
