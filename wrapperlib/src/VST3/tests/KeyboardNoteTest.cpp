#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"
#include "wrapperlib/src/VST3/tests/KeyboardNoteLog.h"

using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

class KeyboardNoteTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        mNotes.Listen(C());
    }
    void TearDown() override
    {
        mNotes.Stop();
        ControllerTest::TearDown();
    }
    KeyboardNoteLog mNotes;
};

} // namespace

TEST_F(KeyboardNoteTest, KeyIndexNamesTheParameterFromKeyboardNote1)
{
    ASSERT_NE(IdOf("KeyboardNote1"), kNoParamId);
    C().SetKeyboardNote(60, true, false);
    EXPECT_FLOAT_EQ(Value(IdOf("KeyboardNote61")), 100.0f / 127.0f);
    C().SetKeyboardNote(0, true, false);
    EXPECT_FLOAT_EQ(Value(IdOf("KeyboardNote1")), 100.0f / 127.0f);
    C().SetKeyboardNote(127, true, false);
    EXPECT_FLOAT_EQ(Value(IdOf("KeyboardNote128")), 100.0f / 127.0f);
    EXPECT_EQ(mNotes.Take(), (std::vector<KeyboardNoteLog::Change>{NoteOn(60), NoteOn(0), NoteOn(127)}))
        << "one change each, as the controller's own (source 2)";

    C().SetKeyboardNote(60, false, false);
    EXPECT_FLOAT_EQ(Value(IdOf("KeyboardNote61")), 0.0f);
    EXPECT_EQ(mNotes.Take(), std::vector<KeyboardNoteLog::Change>{NoteOff(60)});
}

TEST_F(KeyboardNoteTest, ReleasingAKeyThatIsUpNeedsForce)
{
    C().SetKeyboardNote(48, false, false);
    EXPECT_TRUE(mNotes.Take().empty()) << "already up: nothing written";
    C().SetKeyboardNote(48, false, true);
    EXPECT_EQ(mNotes.Take(), std::vector<KeyboardNoteLog::Change>{NoteOff(48)}) << "forced";
    // Playing a key that already sounds writes it again.
    C().SetKeyboardNote(48, true, false);
    C().SetKeyboardNote(48, true, false);
    EXPECT_EQ(mNotes.Take(), (std::vector<KeyboardNoteLog::Change>{NoteOn(48), NoteOn(48)}));
}

TEST_F(KeyboardNoteTest, KeysBeyondTheKeyboardAreIgnored)
{
    C().SetKeyboardNote(128, true, true);
    C().SetKeyboardNote(0xFFFFFFFFu, true, true);
    EXPECT_TRUE(mNotes.Take().empty());
}

TEST_F(KeyboardNoteTest, InternalKeysDoNotReachTheHost)
{
    mHandler.TakeCalls();
    C().SetKeyboardNote(50, true, false);
    C().SetKeyboardNote(50, false, false);
    EXPECT_TRUE(mHandler.TakeCalls().empty()) << "no begin, perform or end edit for an internal parameter";
}
