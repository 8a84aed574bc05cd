#pragma once
// A key press as the plug-in view hands it to its shortcuts and to the computer
// keyboard: JUCE's key code, the key's hardware scan code, the modifiers and the
// text character.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Velbrin::WrapperLib {

struct KeyEvent {
    static constexpr std::int32_t kShift = 1;
    static constexpr std::int32_t kCtrl = 2;
    static constexpr std::int32_t kAlt = 4;

    // JUCE's key code (navigation and function keys carry JUCE's extended-key bit).
    std::int32_t mKeyCode = 0;
    // PC set-1 scan code of the key's position; -1 for navigation and function keys
    // and when the position is unknown.
    std::int32_t mScanCode = -1;
    // Shift 1, ctrl 2, alt 4, as held with the key.
    std::int32_t mModifiers = 0;
    juce::juce_wchar mTextCharacter = 0;
};

// The event of a JUCE key press, with the scan code of the key that produced it.
KeyEvent MakeKeyEvent(const juce::KeyPress& key);

} // namespace Velbrin::WrapperLib
