#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include "wrapperlib/src/GUI/tests/StandaloneControllerTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <vector>

using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

using ComputerKeyboardTest = StandaloneControllerTest;

// The keyboard with the key states told by the test.
class ScriptedKeyboard : public ComputerKeyboard {
public:
    using ComputerKeyboard::ComputerKeyboard;
    void Press(std::int32_t keyCode) { mDown.insert(keyCode); }
    void Release(std::int32_t keyCode) { mDown.erase(keyCode); }

protected:
    bool IsKeyDown(std::int32_t keyCode) const override { return mDown.count(keyCode) != 0; }

private:
    std::set<std::int32_t> mDown;
};

// A controller of a product of another type.
class TypedController : public TestController {
public:
    explicit TypedController(std::int32_t type) : mType(type) {}
    std::int32_t GetProductType() const override { return mType; }

private:
    std::int32_t mType;
};

struct Row {
    char mLetter; // on a US keyboard
    std::int32_t mScanCode;
    std::int32_t mNote;
};
const Row kTable[] = {
    {'a', 30, 48}, {'w', 17, 49}, {'s', 31, 50}, {'e', 18, 51}, {'d', 32, 52},
    {'f', 33, 53}, {'t', 20, 54}, {'g', 34, 55}, {'y', 21, 56}, {'h', 35, 57},
    {'u', 22, 58}, {'j', 36, 59}, {'k', 37, 60}, {'o', 24, 61}, {'l', 38, 62},
};

KeyEvent Key(std::int32_t scanCode, std::int32_t keyCode)
{
    KeyEvent event;
    event.mKeyCode = keyCode;
    event.mScanCode = scanCode;
    event.mTextCharacter = static_cast<juce::juce_wchar>(keyCode);
    return event;
}
const KeyEvent kA = Key(30, 'a');
const KeyEvent kL = Key(38, 'l');
const KeyEvent kZ = Key(44, 'z');
const KeyEvent kX = Key(45, 'x');

} // namespace

TEST_F(ComputerKeyboardTest, FifteenKeysByPositionPlayTheirNotes)
{
    ScriptedKeyboard keyboard(Controller());
    ASSERT_TRUE(keyboard.IsActive());
    ASSERT_TRUE(keyboard.IsProductAllowed());
    EXPECT_EQ(keyboard.GetOctave(), 0);
    ASSERT_EQ(keyboard.GetKeys().size(), std::size(kTable));
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
        const Row& row = kTable[i];
        const ComputerKeyboard::KeyEntry& entry = keyboard.GetKeys()[i];
        EXPECT_EQ(entry.mScanCode, row.mScanCode) << row.mLetter;
        EXPECT_EQ(entry.mNote, row.mNote) << row.mLetter;
        EXPECT_FALSE(entry.mHeld);
        EXPECT_EQ(entry.mKeyCode, -1);

        // Whatever character the key types: only its position counts.
        keyboard.Press('#');
        EXPECT_TRUE(keyboard.HandleKeyPress(Key(row.mScanCode, '#'))) << row.mLetter;
        EXPECT_EQ(mNotes.Take(), Changes{NoteOn(static_cast<std::uint32_t>(row.mNote))}) << row.mLetter;
        EXPECT_FLOAT_EQ(KeyValue(row.mNote + 1), 100.0f / 127.0f) << row.mLetter;
        keyboard.Release('#');
        keyboard.CheckHeldKeys();
        EXPECT_EQ(mNotes.Take(), Changes{NoteOff(static_cast<std::uint32_t>(row.mNote))}) << row.mLetter;
    }
}

TEST_F(ComputerKeyboardTest, KeysOutsideTheTableAreLeftToTheOtherShortcuts)
{
    ScriptedKeyboard keyboard(Controller());
    EXPECT_FALSE(keyboard.HandleKeyPress(Key(16, 'q')));
    EXPECT_FALSE(keyboard.HandleKeyPress(Key(19, 'r'))) << "R sits between E and T but plays nothing";
    EXPECT_FALSE(keyboard.HandleKeyPress(Key(-1, juce::KeyPress::leftKey))) << "navigation keys have no scan code";
    EXPECT_FALSE(keyboard.HandleKeyPress(Key(28, juce::KeyPress::returnKey)));
    EXPECT_TRUE(mNotes.Take().empty());
}

TEST_F(ComputerKeyboardTest, OctaveRunsFromMinusThreeToTwo)
{
    ScriptedKeyboard keyboard(Controller());
    for (int octave = -1; octave >= -3; --octave) {
        EXPECT_TRUE(keyboard.HandleKeyPress(kZ));
        EXPECT_EQ(keyboard.GetOctave(), octave);
    }
    EXPECT_FALSE(keyboard.HandleKeyPress(kZ)) << "Z at octave -3 is not used";
    EXPECT_EQ(keyboard.GetOctave(), -3);
    keyboard.Press('a');
    EXPECT_TRUE(keyboard.HandleKeyPress(kA));
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(12)}) << "A at octave -3 is note 12";
    EXPECT_FLOAT_EQ(KeyValue(13), 100.0f / 127.0f);
    keyboard.Release('a');
    keyboard.CheckHeldKeys();
    mNotes.Take();

    for (int octave = -2; octave <= 2; ++octave) {
        EXPECT_TRUE(keyboard.HandleKeyPress(kX));
        EXPECT_EQ(keyboard.GetOctave(), octave);
    }
    EXPECT_FALSE(keyboard.HandleKeyPress(kX)) << "X at octave 2 is not used";
    EXPECT_EQ(keyboard.GetOctave(), 2);
    keyboard.Press('l');
    EXPECT_TRUE(keyboard.HandleKeyPress(kL));
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(86)}) << "L at octave 2 is note 86";
}

TEST_F(ComputerKeyboardTest, ARepeatingKeyPlaysOnceAndReleasesOnce)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    for (int repeat = 0; repeat < 5; ++repeat)
        EXPECT_TRUE(keyboard.HandleKeyPress(kA)) << "a repeat is still the keyboard's key";
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(48)});
    keyboard.CheckHeldKeys();
    EXPECT_TRUE(mNotes.Take().empty()) << "the key is still down";
    EXPECT_TRUE(keyboard.GetKeys()[0].mHeld);
    EXPECT_EQ(keyboard.GetKeys()[0].mKeyCode, 'a');

    keyboard.Release('a');
    keyboard.CheckHeldKeys();
    keyboard.CheckHeldKeys();
    EXPECT_EQ(mNotes.Take(), Changes{NoteOff(48)});
    EXPECT_FALSE(keyboard.GetKeys()[0].mHeld);
    EXPECT_FLOAT_EQ(KeyValue(49), 0.0f);
}

TEST_F(ComputerKeyboardTest, AnOctaveChangeReleasesHeldNotesAtTheOldOctave)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    keyboard.Press('l');
    keyboard.HandleKeyPress(kA);
    keyboard.HandleKeyPress(kL);
    EXPECT_TRUE(keyboard.HandleKeyPress(kX));
    EXPECT_EQ(mNotes.Take(), (Changes{NoteOn(48), NoteOn(62), NoteOff(48), NoteOff(62)}));
    EXPECT_EQ(keyboard.GetOctave(), 1);
    EXPECT_TRUE(keyboard.HandleKeyPress(kA)) << "the key still down plays again at the new octave";
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(60)});
}

TEST_F(ComputerKeyboardTest, ReleaseAllLetsEveryHeldNoteGo)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    keyboard.Press('k');
    keyboard.HandleKeyPress(kA);
    keyboard.HandleKeyPress(Key(37, 'k'));
    keyboard.ReleaseAll();
    EXPECT_EQ(mNotes.Take(), (Changes{NoteOn(48), NoteOn(60), NoteOff(48), NoteOff(60)}));
    keyboard.ReleaseAll();
    EXPECT_TRUE(mNotes.Take().empty());
}

TEST_F(ComputerKeyboardTest, ModifiersHeldNowStopTheKeyboard)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    keyboard.HandleKeyPress(kA);
    mNotes.Take();

    for (const auto modifier : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                juce::ModifierKeys::altModifier}) {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(modifier);
        EXPECT_FALSE(keyboard.HandleKeyPress(kL)) << modifier;
        EXPECT_FALSE(keyboard.HandleKeyPress(kX)) << modifier;
    }
    // The event's own modifiers do not count: the state now does.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    KeyEvent shifted = Key(37, 'K');
    shifted.mModifiers = KeyEvent::kShift;
    keyboard.Press('K');
    EXPECT_TRUE(keyboard.HandleKeyPress(shifted));
    EXPECT_EQ(mNotes.Take(), Changes{NoteOn(60)});

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    keyboard.Release('a');
    keyboard.Release('K');
    keyboard.CheckHeldKeys();
    keyboard.ReleaseAll();
    EXPECT_TRUE(mNotes.Take().empty()) << "held notes wait while shift is down";
    EXPECT_EQ(keyboard.GetOctave(), 0);

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    keyboard.CheckHeldKeys();
    EXPECT_EQ(mNotes.Take(), (Changes{NoteOff(48), NoteOff(60)}));
}

TEST_F(ComputerKeyboardTest, TheCheckRunsOnItsOwnWhileAModalComponentIsUp)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    keyboard.HandleKeyPress(kA);
    mNotes.Take();
    keyboard.Release('a');

    PumpMessages(200);
    EXPECT_TRUE(mNotes.Take().empty()) << "without a modal component the view's key-ups do the work";

    juce::Component dialog;
    dialog.setBounds(20, 20, 120, 80);
    dialog.addToDesktop(0);
    dialog.enterModalState(false);
    ASSERT_GT(juce::Component::getNumCurrentlyModalComponents(), 0);
    PumpMessages(200);
    EXPECT_EQ(mNotes.Take(), Changes{NoteOff(48)});
    dialog.exitModalState(0);
    dialog.removeFromDesktop();
}

TEST_F(ComputerKeyboardTest, TheKeyboardFocusMovingAnywhereReleasesHeldNotes)
{
    ScriptedKeyboard keyboard(Controller());
    keyboard.Press('a');
    keyboard.HandleKeyPress(kA);
    mNotes.Take();

    juce::Component popup;
    popup.setWantsKeyboardFocus(true);
    popup.setBounds(40, 40, 120, 80);
    popup.addToDesktop(0);
    popup.setVisible(true);
    PumpMessages(100);
    popup.grabKeyboardFocus();
    PumpMessages(100);
    ASSERT_TRUE(popup.hasKeyboardFocus(false));
    EXPECT_EQ(mNotes.Take(), Changes{NoteOff(48)}) << "the key is still down, but its key-up may go elsewhere";
    popup.removeFromDesktop();
}

TEST_F(ComputerKeyboardTest, TheViewGoingAwayReleasesHeldNotes)
{
    {
        ScriptedKeyboard keyboard(Controller());
        keyboard.Press('a');
        keyboard.HandleKeyPress(kA);
    }
    EXPECT_EQ(mNotes.Take(), (Changes{NoteOn(48), NoteOff(48)}));
}

TEST_F(ComputerKeyboardTest, InAPlugInHostNoKeyPlays)
{
    mNotes.Stop();
    StopController(mController);
    Velbrin::QvHost::HostApplicationContext host(u"Test Host");
    ASSERT_EQ(StartController(mController, host, mHandler), Steinberg::kResultOk);
    mNotes.Listen(*mController);

    ScriptedKeyboard keyboard(Controller());
    EXPECT_FALSE(keyboard.IsActive());
    keyboard.Press('a');
    for (const Row& row : kTable)
        EXPECT_FALSE(keyboard.HandleKeyPress(Key(row.mScanCode, row.mLetter))) << row.mLetter;
    EXPECT_FALSE(keyboard.HandleKeyPress(kZ));
    EXPECT_FALSE(keyboard.HandleKeyPress(kX));
    EXPECT_EQ(keyboard.GetOctave(), 0);
    EXPECT_TRUE(mNotes.Take().empty());
}

TEST_F(ComputerKeyboardTest, OnlyInstrumentProductsPlay)
{
    for (const auto& [type, plays] : {std::pair{0, false}, std::pair{5, false}, std::pair{6, true}, std::pair{1, true}}) {
        Steinberg::IPtr<TestController> controller = Steinberg::owned(new TypedController(type));
        ASSERT_EQ(controller->initialize(&mHost), Steinberg::kResultOk);
        {
            ScriptedKeyboard keyboard(controller.get());
            EXPECT_TRUE(keyboard.IsActive()) << type;
            EXPECT_EQ(keyboard.IsProductAllowed(), plays) << type;
            keyboard.Press('a');
            EXPECT_EQ(keyboard.HandleKeyPress(kA), plays) << type;
            keyboard.Release('a');
            keyboard.CheckHeldKeys();
        }
        StopController(controller);
    }
}
