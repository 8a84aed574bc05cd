// The preset loader widgets' words and the loader-mode map.
#include "jucevelbrinlib/src/Preset/PresetLoaderVocabulary.h"

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;

TEST(PresetLoaderVocabulary, LoaderModes)
{
    struct Case {
        const char* text;
        int32_t mode;
    };
    const Case cases[] = {
        {"single", 0}, {"multi", 1}, {"all", 2},
        // Unknown, absent and differently cased texts give the mode of "all".
        {"Single", 2}, {"MULTI", 2}, {"", 2}, {"singles", 2}, {" single", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPresetLoaderMode(c.text), c.mode) << c.text;
    EXPECT_EQ(PresetLoaderModes.size(), 3u);
    EXPECT_EQ(PresetLoaderModes.at("multi"), 1);
    EXPECT_THROW(PresetLoaderModes.at("Multi"), std::out_of_range);
}

TEST(PresetLoaderVocabulary, Words)
{
    namespace W = PresetLoaderWords;
    EXPECT_EQ(W::kModeAttribute, "mode");
    EXPECT_EQ(W::kDisplayPresetNameAttribute, "display-preset-name");
    EXPECT_EQ(W::kDisplayMultiChildAttribute, "display-multi-child");
    EXPECT_EQ(W::kOpenPopupSignal, "PresetLoader_OpenPopup");
    EXPECT_EQ(W::kCurrentPresetNameHoveredSignal, "CurrentPresetNameHovered");
    EXPECT_EQ(W::kNbChildAttribute, "nb-child");
    EXPECT_EQ(W::kSingleTypeAttribute, "single-type");
    EXPECT_EQ(W::kSingleTypeDefault, "single");
    EXPECT_EQ(W::kResetPresetNameAttribute, "reset-preset-name");
    EXPECT_EQ(W::kChildrenStateChangedSignal, "Children_State_Changed");
    EXPECT_EQ(W::kCurrentGroupChangedPresetNameSignal, "CurrentGroupChanged_PresetName");
    EXPECT_EQ(W::kCurrentGroupChangedIdSignal, "CurrentGroupChanged_Id");
    EXPECT_EQ(W::kSingleWasResetSignal, "SingleWasReset");
    EXPECT_EQ(W::kPresetChangedSlot, "presetchanged");
    EXPECT_EQ(W::kPresetModifiedSlot, "presetmodified");
    EXPECT_EQ(W::kEditPreviousGroupSlot, "EditPreviousGroup");
    EXPECT_EQ(W::kEditNextGroupSlot, "EditNextGroup");
    EXPECT_EQ(W::kSetSingleNameSlot, "SetSingleName");
    EXPECT_EQ(W::kAllPacksMenuTitle, "All Packs");
    EXPECT_EQ(W::kAllPresetsMenuTitle, "All Presets");
    EXPECT_EQ(W::kFilterMenuTitle, "Filter");
}
