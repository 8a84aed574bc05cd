// The validator's lists of sound designers, tribute artists and fixed pack names.
#include "jucevelbrinlib/src/Preset/ValidatorVocabulary.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velbrin::JuceVelbrinLib;

TEST(ValidatorVocabulary, SetSizes)
{
    EXPECT_EQ(ValidSoundDesigners.size(), 249u);
    EXPECT_EQ(ValidTributeArtists.size(), 66u);
    EXPECT_EQ(ValidPacksInstrument26.size(), 32u);
    EXPECT_EQ(ValidPacksInstrument22.size(), 5u);
    EXPECT_EQ(ValidPacksInstrument66.size(), 1u);
}

TEST(ValidatorVocabulary, Membership)
{
    for (std::string_view artist : ValidTributeArtists)
        EXPECT_TRUE(artist.ends_with(" Tribute")) << artist;
    EXPECT_TRUE(ValidSoundDesigners.contains("Velbrin"));
    EXPECT_FALSE(ValidSoundDesigners.contains("velbrin"));
    EXPECT_FALSE(ValidSoundDesigners.contains(""));

    for (const char* pack : {"ANALOG", "HISTRING", "PERCUSN2", "WIND", "KEYBOARD1"})
        EXPECT_TRUE(ValidPacksInstrument26.contains(pack)) << pack;
    EXPECT_FALSE(ValidPacksInstrument26.contains("Analog"));
    EXPECT_FALSE(ValidPacksInstrument26.contains("STRINGS1"));
    for (const char* pack : {"Chromavox 2.0", "Chromavox 3.0", "Chromavox 3.5", "Chromavox 4.0", "Chromavox 5.0"})
        EXPECT_TRUE(ValidPacksInstrument22.contains(pack)) << pack;
    EXPECT_FALSE(ValidPacksInstrument22.contains("Chromavox 1.0"));
    EXPECT_TRUE(ValidPacksInstrument66.contains(GetInstrumentName(66) + " 2.0"));
}

TEST(ValidatorVocabulary, PackListByInstrument)
{
    EXPECT_EQ(FindValidPacks(22, 0), &ValidPacksInstrument22);
    EXPECT_EQ(FindValidPacks(22, 1), &ValidPacksInstrument22);
    EXPECT_EQ(FindValidPacks(66, 1), &ValidPacksInstrument66);
    EXPECT_EQ(FindValidPacks(26, 0), &ValidPacksInstrument26);
    EXPECT_EQ(FindValidPacks(26, 1), nullptr); // only single presets of 26
    EXPECT_EQ(FindValidPacks(48, 0), nullptr);
}
