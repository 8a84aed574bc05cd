#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/KeyEvent.h"
#include "wrapperlib/src/GUI/platform/KeyPositions.h"
#include "wrapperlib/src/GUI/tests/XKeyEvents.h"

#include "wrapperlib/src/GUI/tests/StandaloneControllerTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

// The X server of the tests has the default US map: keycode = set-1 scan code + 8.
struct Letter {
    char mCharacter;
    std::int32_t mScanCode;
};
const Letter kUsLetters[] = {
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24},
    {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37},
    {'l', 38}, {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50},
};

// Makes sure JUCE's display is open, as it is once a window exists.
void OpenJuceDisplay()
{
    juce::Desktop::getInstance().getDisplays();
}

} // namespace

TEST(KeyPositions, LettersGiveTheirKeysSetOneScanCodes)
{
    OpenJuceDisplay();
    for (const Letter& letter : kUsLetters) {
        EXPECT_EQ(platform::GetKeyScanCode(letter.mCharacter), letter.mScanCode) << letter.mCharacter;
        // Caps lock or a shifted key: the same position.
        EXPECT_EQ(platform::GetKeyScanCode(std::toupper(letter.mCharacter)), letter.mScanCode) << letter.mCharacter;
    }
    EXPECT_EQ(platform::GetKeyScanCode('1'), 2);
    EXPECT_EQ(platform::GetKeyScanCode(' '), 57);
    EXPECT_EQ(platform::GetKeyScanCode(juce::KeyPress::returnKey), 28);
    EXPECT_EQ(platform::GetKeyScanCode(juce::KeyPress::escapeKey), 1);
    EXPECT_EQ(platform::GetKeyScanCode(juce::KeyPress::tabKey), 15);
    EXPECT_EQ(platform::GetKeyScanCode(juce::KeyPress::backspaceKey), 14);
}

TEST(KeyPositions, NavigationFunctionAndUnknownKeysHaveNone)
{
    OpenJuceDisplay();
    for (const int keyCode : {juce::KeyPress::leftKey, juce::KeyPress::upKey, juce::KeyPress::homeKey,
                              juce::KeyPress::pageDownKey, juce::KeyPress::deleteKey, juce::KeyPress::F1Key,
                              juce::KeyPress::F12Key})
        EXPECT_EQ(platform::GetKeyScanCode(keyCode), platform::kNoScanCode) << keyCode;
    EXPECT_EQ(platform::GetKeyScanCode(0), platform::kNoScanCode);
    EXPECT_EQ(platform::GetKeyScanCode(0x444), platform::kNoScanCode) << "a Cyrillic letter";
}

TEST(KeyPositions, KeysymsAreReadAsJuceReadsThemBack)
{
    EXPECT_EQ(platform::KeysymOfKeyCode('a'), 0x61u);
    EXPECT_EQ(platform::KeysymOfKeyCode(0xE9), 0xE9u) << "Latin-1 e acute";
    EXPECT_EQ(platform::KeysymOfKeyCode(juce::KeyPress::returnKey), 0xFF0Du);
    EXPECT_EQ(platform::KeysymOfKeyCode(juce::KeyPress::escapeKey), 0xFF1Bu);
    EXPECT_EQ(platform::KeysymOfKeyCode(juce::KeyPress::leftKey), 0xFF51u);
    EXPECT_EQ(platform::ScanCodeOfXKeycode(38), 30);
    EXPECT_EQ(platform::ScanCodeOfXKeycode(9), 1);
    EXPECT_EQ(platform::ScanCodeOfXKeycode(8), platform::kNoScanCode);
    EXPECT_EQ(platform::ScanCodeOfXKeycode(0), platform::kNoScanCode);
}

TEST(KeyPositions, EventsCarryTheScanCodeAndTheModifiers)
{
    OpenJuceDisplay();
    const KeyEvent plain = MakeKeyEvent(juce::KeyPress('a', juce::ModifierKeys(), 'a'));
    EXPECT_EQ(plain.mKeyCode, 'a');
    EXPECT_EQ(plain.mScanCode, 30);
    EXPECT_EQ(plain.mModifiers, 0);
    EXPECT_EQ(plain.mTextCharacter, static_cast<juce::juce_wchar>('a'));
    const KeyEvent chord = MakeKeyEvent(juce::KeyPress(
        'z', juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0));
    EXPECT_EQ(chord.mScanCode, 44);
    EXPECT_EQ(chord.mModifiers, KeyEvent::kCtrl | KeyEvent::kAlt);
    const KeyEvent arrow = MakeKeyEvent(juce::KeyPress(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(arrow.mScanCode, platform::kNoScanCode);
    EXPECT_EQ(arrow.mModifiers, KeyEvent::kShift);
}

namespace {

// A window that hands its keys to the computer keyboard the way the plug-in view
// does: key presses, key-ups and focus losses.
class KeyboardWindow : public juce::Component {
public:
    explicit KeyboardWindow(BaseController* controller) : mKeyboard(controller)
    {
        setWantsKeyboardFocus(true);
        setBounds(50, 50, 200, 100);
        addToDesktop(0);
        setVisible(true);
    }
    ~KeyboardWindow() override { removeFromDesktop(); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        const bool used = mKeyboard.HandleKeyPress(MakeKeyEvent(key));
        mUsed.push_back(used);
        return used;
    }
    bool keyStateChanged(bool isKeyDown) override
    {
        if (!isKeyDown)
            mKeyboard.CheckHeldKeys();
        return false;
    }
    void focusLost(FocusChangeType) override { mKeyboard.ReleaseAll(); }

    ComputerKeyboard mKeyboard;
    std::vector<bool> mUsed;
};

class KeysThroughTheXServer : public StandaloneControllerTest {
protected:
    void Send(KeyboardWindow& window, unsigned long keysym, bool press)
    {
        const unsigned keycode = XKeycodeOfKeysym(keysym);
        ASSERT_NE(keycode, 0u);
        SendXKey(window.getPeer()->getNativeHandle(), keycode, press);
        PumpMessages(100);
    }
};

} // namespace

TEST_F(KeysThroughTheXServer, AKeyPressedAndLetGoPlaysAndReleasesItsNote)
{
    KeyboardWindow window(Controller());
    PumpMessages(200);
    ASSERT_NE(window.getPeer(), nullptr);
    ASSERT_TRUE(window.mKeyboard.IsActive());

    Send(window, 'a', true);
    Send(window, 'a', true); // the key repeats
    EXPECT_EQ(window.mUsed, (std::vector<bool>{true, true}));
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(48)});
    EXPECT_TRUE(juce::KeyPress::isKeyCurrentlyDown('a'));

    Send(window, 'a', false);
    EXPECT_EQ(mNotes.Take(), Changes{NoteOff(48)});

    // Z lowers the octave; Q has no note and goes on to the other shortcuts.
    Send(window, 'z', true);
    Send(window, 'z', false);
    Send(window, 'q', true);
    Send(window, 'q', false);
    Send(window, 'l', true);
    Send(window, 'l', false);
    EXPECT_EQ(window.mUsed, (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(window.mKeyboard.GetOctave(), -1);
    EXPECT_EQ(mNotes.Take(), (Changes{NoteOn(50), NoteOff(50)}));
}
