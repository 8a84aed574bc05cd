// The GUI tests of the plug-in wrapper run inside JUCE's GUI run time on the X
// display, with the Quarvel's description installed in a private resource tree for
// the controllers they start.
#include "wrapperlib/src/GUI/tests/XKeyEvents.h"
#include "wrapperlib/src/VST3/tests/ControllerHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Velbrin::WrapperLib::Testing::IgnoreXErrors();
    const Velbrin::WrapperLib::Testing::ControllerResources resources(QV_PROCESSOR_LIBRARY);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
