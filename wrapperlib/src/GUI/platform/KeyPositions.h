#pragma once
// Keys by position on X11: the hardware scan code of a key, as the computer keyboard
// matches keys whatever the keyboard's language (the PC set-1 code: 30 for the key
// that is A on a US keyboard, 44 for Z), and whether a key is still down.
//
// JUCE hands a key press over as a key code, not as the key's position. On X11 with
// the evdev/XKB keyboard driver the X keycode of a key is its set-1 scan code + 8, so
// the position is found by asking the X server's current keyboard map which key
// produces the key code's keysym (XKeysymToKeycode on JUCE's display): the same
// look-up JUCE's KeyPress::isKeyCurrentlyDown makes, so a key played and the key
// later found up are the same key. With a French layout the key A sits where a US
// keyboard has Q, and its 'a' gives scan code 16, as the position demands.
//
// Limits: a keysym on several keys gives the first one. Only key codes of Latin-1
// characters get a position: JUCE follows whether a key is down by the key code's
// keysym, which for other characters (a Cyrillic or Greek layout group) it cannot
// find, so a note played from such a key could never be seen released.
#include <cstdint>

namespace Velbrin::WrapperLib::platform {

inline constexpr std::int32_t kNoScanCode = -1;

// The scan code of the key that produced a JUCE key code; -1 for navigation and
// function keys (JUCE marks them with its extended-key bit), for characters above
// Latin-1, without an X display, and for key codes that no key of the current map
// produces.
std::int32_t GetKeyScanCode(int juceKeyCode);

// The keysym that JUCE's key code stands for, as JUCE itself reads it back: the
// extended keys and Tab, Return, Escape and Backspace in the 0xFF00 function page,
// characters as their code.
std::uint32_t KeysymOfKeyCode(int juceKeyCode);

// JUCE's KeyPress::isKeyCurrentlyDown of the key code; false without an X display.
bool IsKeyCurrentlyDown(int juceKeyCode);

// Set-1 scan code of an X keycode of the evdev/XKB driver (keycode - 8); -1 below 9.
std::int32_t ScanCodeOfXKeycode(int xKeycode);

} // namespace Velbrin::WrapperLib::platform
