#pragma once
// The keyboard tests' fixture: an initialised controller in the maker's standalone
// application, with its on-screen keyboard keys followed, and the modifier state
// cleared after each test.
#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"
#include "wrapperlib/src/VST3/tests/KeyboardNoteLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Velbrin::WrapperLib::Testing {

using Changes = std::vector<KeyboardNoteLog::Change>;

class StandaloneControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartController(mController, mHost, mHandler), Steinberg::kResultOk);
        ASSERT_TRUE(mController->IsStandaloneHost());
        mNotes.Listen(*mController);
    }
    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        mNotes.Stop();
        StopController(mController);
    }
    BaseController* Controller() { return mController.get(); }
    // The value of "KeyboardNote<n>".
    float KeyValue(int parameterNumber)
    {
        return mController->GetParamFloat(IdOf("KeyboardNote" + std::to_string(parameterNumber)));
    }

    QvHost::HostApplicationContext mHost{u"Standalone Velbrin"};
    QvHost::HostComponentHandler mHandler;
    Steinberg::IPtr<TestController> mController;
    KeyboardNoteLog mNotes;
};

} // namespace Velbrin::WrapperLib::Testing
