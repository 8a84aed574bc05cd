#pragma once
// Plays the on-screen keyboard from the letter keys of the computer keyboard in the
// maker's standalone application: the home row plays white keys, the row above
// black keys, two keys shift the octave; keys are matched by position.
//
// Owned by the plug-in view, which hands it its key presses, key-ups and focus
// losses. It writes the controller's on-screen keyboard keys and makes sure that no
// note stays held when a key-up goes elsewhere (a modal dialog, a popup, the focus
// moving away). Message thread only.
#include "wrapperlib/src/GUI/KeyEvent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace Velbrin::WrapperLib {

class BaseController;

class ComputerKeyboard : public juce::Timer {
public:
    // One playing key: its position, its note at octave 0, and while held the key
    // code it was pressed with (-1 when never pressed).
    struct KeyEntry {
        std::int32_t mScanCode = 0;
        std::int32_t mNote = 0;
        bool mHeld = false;
        std::int32_t mKeyCode = -1;
    };

    static constexpr std::int32_t kMinOctave = -3;
    static constexpr std::int32_t kMaxOctave = 2;
    // Z and X on a US keyboard.
    static constexpr std::int32_t kOctaveDownScanCode = 44;
    static constexpr std::int32_t kOctaveUpScanCode = 45;
    static constexpr int kCheckIntervalMs = 50;

    // Active only when the controller runs in the standalone application and the
    // product is an instrument (type neither 0 nor 5), both as at construction.
    // Registers its focus listener with the desktop and starts its 50 ms check.
    explicit ComputerKeyboard(BaseController* controller);
    // Releases the notes still held, removes the focus listener and stops the check.
    ~ComputerKeyboard() override;
    ComputerKeyboard(const ComputerKeyboard&) = delete;
    ComputerKeyboard& operator=(const ComputerKeyboard&) = delete;

    // The view's key press: true when the key played a note, was a held key's repeat,
    // or shifted the octave. Keys without a scan code, keys outside the table and an
    // octave key at its limit are left to the other shortcuts.
    bool HandleKeyPress(const KeyEvent& event);
    // Releases the held notes whose keys are up (a key went up; the periodic check).
    void CheckHeldKeys();
    // Releases every held note (focus lost; before an octave change).
    void ReleaseAll();

    std::int32_t GetOctave() const { return mOctave; }
    bool IsActive() const { return mActive; }
    bool IsProductAllowed() const { return mProductAllows; }
    const std::vector<KeyEntry>& GetKeys() const { return mKeys; }

    // The 15 playing keys by position, in table order.
    static std::vector<KeyEntry> MakeKeyTable();

protected:
    // Whether the key of that key code is still down (JUCE's key state).
    virtual bool IsKeyDown(std::int32_t keyCode) const;

private:
    // Follows the keyboard focus of the whole desktop: when it moves (to a popup menu,
    // another window or another component) key-ups may go elsewhere, so the held
    // notes are released.
    class GlobalMouseHandler : public juce::FocusChangeListener {
    public:
        explicit GlobalMouseHandler(ComputerKeyboard& keyboard) : mKeyboard(keyboard) {}
        void globalFocusChanged(juce::Component* focusedComponent) override;

    private:
        ComputerKeyboard& mKeyboard;
    };

    void timerCallback() override;
    // Active, an instrument, and neither shift, ctrl nor alt held now.
    bool CanPlay() const;
    void SendNoteOff(KeyEntry& entry);

    BaseController* mController;
    std::int32_t mOctave = 0;
    std::vector<KeyEntry> mKeys;
    bool mActive = false;
    bool mProductAllows = false;
    GlobalMouseHandler mFocusListener;
};

} // namespace Velbrin::WrapperLib
