#pragma once
// Key events sent to a JUCE window through the X server, as a keyboard would make
// them, from a display connection of the test's own. The X headers stay in the
// source file: their macros clash with JUCE's names.
#include <cstdint>

namespace Velbrin::WrapperLib::Testing {

// Lets the program run on an X server without window manager: X errors (JUCE's
// window properties on a bare server) are ignored instead of ending the program.
void IgnoreXErrors();

// The X keycode of a keysym in the server's current keyboard map (0 when none).
unsigned XKeycodeOfKeysym(unsigned long keysym);

// Sends a key press or release of an X keycode to the window (a JUCE peer's native
// handle), with no modifier held.
void SendXKey(void* window, unsigned keycode, bool press);

} // namespace Velbrin::WrapperLib::Testing
