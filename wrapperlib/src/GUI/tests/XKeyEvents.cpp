#include "wrapperlib/src/GUI/tests/XKeyEvents.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace Velbrin::WrapperLib::Testing {

namespace {

::Display* TestDisplay()
{
    static ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display");
    return display;
}

} // namespace

void IgnoreXErrors()
{
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

unsigned XKeycodeOfKeysym(unsigned long keysym)
{
    return XKeysymToKeycode(TestDisplay(), static_cast<KeySym>(keysym));
}

void SendXKey(void* window, unsigned keycode, bool press)
{
    ::Display* display = TestDisplay();
    XKeyEvent event{};
    event.type = press ? KeyPress : KeyRelease;
    event.display = display;
    event.window = reinterpret_cast<::Window>(window);
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.state = 0;
    event.keycode = keycode;
    event.same_screen = True;
    // An empty event mask sends it to the window's creator: the JUCE peer.
    XSendEvent(display, event.window, False, 0, reinterpret_cast<XEvent*>(&event));
    XFlush(display);
}

} // namespace Velbrin::WrapperLib::Testing
