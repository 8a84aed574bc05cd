// Talks to JUCE's own X display: the X headers are only seen here (their macros
// clash with JUCE's names elsewhere).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/platform/KeyPositions.h"

namespace Velbrin::WrapperLib::platform {

namespace {

constexpr std::uint32_t kFunctionPage = 0xFF00;
constexpr int kLastLatin1 = 0xFF;
constexpr int kEvdevKeycodeOffset = 8;

// The bit JUCE adds to the key codes of navigation and function keys (its value
// differs between platforms; the arrow keys carry it on every one).
int ExtendedKeyBit()
{
    return juce::KeyPress::leftKey & ~0xFF;
}

// The display JUCE's windows live on, or null when there is none.
::Display* JuceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

} // namespace

std::uint32_t KeysymOfKeyCode(int juceKeyCode)
{
    const auto code = static_cast<std::uint32_t>(juceKeyCode);
    if ((juceKeyCode & ExtendedKeyBit()) != 0)
        return kFunctionPage | (code & 0xFFu);
    switch (juceKeyCode) {
    case 0x08: // BackSpace
    case 0x09: // Tab
    case 0x0D: // Return
    case 0x1B: // Escape
        return kFunctionPage | code;
    default:
        break;
    }
    return code;
}

std::int32_t ScanCodeOfXKeycode(int xKeycode)
{
    return xKeycode > kEvdevKeycodeOffset ? xKeycode - kEvdevKeycodeOffset : kNoScanCode;
}

std::int32_t GetKeyScanCode(int juceKeyCode)
{
    if (juceKeyCode <= 0 || juceKeyCode > kLastLatin1)
        return kNoScanCode; // navigation and function keys, and keys JUCE cannot follow
    ::Display* display = JuceDisplay();
    if (display == nullptr)
        return kNoScanCode;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const ::KeyCode keycode =
        juce::X11Symbols::getInstance()->xKeysymToKeycode(display, static_cast<::KeySym>(KeysymOfKeyCode(juceKeyCode)));
    return ScanCodeOfXKeycode(static_cast<int>(keycode));
}

bool IsKeyCurrentlyDown(int juceKeyCode)
{
    // JUCE asks its display without looking whether it has one.
    return JuceDisplay() != nullptr && juce::KeyPress::isKeyCurrentlyDown(juceKeyCode);
}

} // namespace Velbrin::WrapperLib::platform
