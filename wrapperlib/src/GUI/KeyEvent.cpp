#include "wrapperlib/src/GUI/KeyEvent.h"

#include "wrapperlib/src/GUI/platform/KeyPositions.h"

namespace Velbrin::WrapperLib {

KeyEvent MakeKeyEvent(const juce::KeyPress& key)
{
    KeyEvent event;
    event.mKeyCode = key.getKeyCode();
    event.mScanCode = platform::GetKeyScanCode(key.getKeyCode());
    const juce::ModifierKeys modifiers = key.getModifiers();
    event.mModifiers = (modifiers.isShiftDown() ? KeyEvent::kShift : 0) | (modifiers.isCtrlDown() ? KeyEvent::kCtrl : 0) |
                       (modifiers.isAltDown() ? KeyEvent::kAlt : 0);
    event.mTextCharacter = key.getTextCharacter();
    return event;
}

} // namespace Velbrin::WrapperLib
