#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include "wrapperlib/src/GUI/platform/KeyPositions.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::int32_t kEffectProductType = 5;
constexpr std::int32_t kNotesPerOctave = 12;

// Set-1 scan code and note at octave 0; the letters are a US keyboard's.
struct KeyPosition {
    std::int32_t mScanCode;
    std::int32_t mNote;
};
constexpr KeyPosition kKeyPositions[] = {
    {30, 48}, // A
    {17, 49}, // W
    {31, 50}, // S
    {18, 51}, // E
    {32, 52}, // D
    {33, 53}, // F
    {20, 54}, // T
    {34, 55}, // G
    {21, 56}, // Y
    {35, 57}, // H
    {22, 58}, // U
    {36, 59}, // J
    {37, 60}, // K
    {24, 61}, // O
    {38, 62}, // L
};

} // namespace

std::vector<ComputerKeyboard::KeyEntry> ComputerKeyboard::MakeKeyTable()
{
    std::vector<KeyEntry> keys;
    keys.reserve(std::size(kKeyPositions));
    for (const KeyPosition& position : kKeyPositions)
        keys.push_back({position.mScanCode, position.mNote, false, -1});
    return keys;
}

ComputerKeyboard::ComputerKeyboard(BaseController* controller)
    : mController(controller), mKeys(MakeKeyTable()), mFocusListener(*this)
{
    if (mController != nullptr) {
        mActive = mController->IsStandaloneHost();
        const std::int32_t productType = mController->GetProductType();
        mProductAllows = productType != 0 && productType != kEffectProductType;
    }
    juce::Desktop::getInstance().addFocusChangeListener(&mFocusListener);
    startTimer(kCheckIntervalMs);
}

ComputerKeyboard::~ComputerKeyboard()
{
    // A note still held when the view goes would sound on: let it go, unless the
    // controller is already past its life.
    if (mController != nullptr && mController->IsInitialized() && !mController->IsTerminating())
        ReleaseAll();
    juce::Desktop::getInstance().removeFocusChangeListener(&mFocusListener);
    stopTimer();
}

bool ComputerKeyboard::CanPlay() const
{
    if (!mActive || !mProductAllows)
        return false;
    const juce::ModifierKeys modifiers = juce::ModifierKeys::currentModifiers;
    return !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown();
}

bool ComputerKeyboard::HandleKeyPress(const KeyEvent& event)
{
    if (!CanPlay() || event.mScanCode == platform::kNoScanCode)
        return false;
    if (event.mScanCode == kOctaveDownScanCode && mOctave != kMinOctave) {
        ReleaseAll();
        --mOctave;
        return true;
    }
    if (event.mScanCode == kOctaveUpScanCode && mOctave != kMaxOctave) {
        ReleaseAll();
        ++mOctave;
        return true;
    }
    const auto entry = std::find_if(mKeys.begin(), mKeys.end(),
                                    [&event](const KeyEntry& key) { return key.mScanCode == event.mScanCode; });
    if (entry == mKeys.end())
        return false;
    if (entry->mHeld)
        return true; // the key repeats
    entry->mHeld = true;
    entry->mKeyCode = event.mKeyCode;
    mController->SetKeyboardNote(static_cast<std::uint32_t>(entry->mNote + kNotesPerOctave * mOctave), true, false);
    return true;
}

void ComputerKeyboard::CheckHeldKeys()
{
    if (!CanPlay())
        return;
    for (KeyEntry& entry : mKeys) {
        if (entry.mHeld && !IsKeyDown(entry.mKeyCode))
            SendNoteOff(entry);
    }
}

void ComputerKeyboard::ReleaseAll()
{
    if (!CanPlay())
        return;
    for (KeyEntry& entry : mKeys) {
        if (entry.mHeld)
            SendNoteOff(entry);
    }
}

void ComputerKeyboard::SendNoteOff(KeyEntry& entry)
{
    entry.mHeld = false;
    mController->SetKeyboardNote(static_cast<std::uint32_t>(entry.mNote + kNotesPerOctave * mOctave), false, true);
}

bool ComputerKeyboard::IsKeyDown(std::int32_t keyCode) const
{
    return platform::IsKeyCurrentlyDown(keyCode);
}

void ComputerKeyboard::timerCallback()
{
    // A modal dialog takes the key-ups away from the view.
    if (juce::Component::getNumCurrentlyModalComponents() > 0)
        CheckHeldKeys();
}

void ComputerKeyboard::GlobalMouseHandler::globalFocusChanged(juce::Component*)
{
    mKeyboard.ReleaseAll();
}

} // namespace Velbrin::WrapperLib
