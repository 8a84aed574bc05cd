// The graphics tests run inside JUCE's GUI run time, as the editor does: the font
// list and the image cache are JUCE's, and JUCE frees them when it shuts down.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
