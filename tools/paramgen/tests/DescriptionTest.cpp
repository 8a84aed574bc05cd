// The generator's checks of the parameter list: the real list passes, and each
// kind of mistake in it is reported by name instead of producing a description
// that the plug-in would refuse or misread.

#include "tools/paramgen/src/Description.h"
#include "tools/paramgen/src/DescriptionXml.h"
#include "tools/paramgen/src/NrpnTables.h"
#include "tools/paramgen/src/SourceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace Velbrin::ParamGen;

Description BuildReal()
{
    return BuildDescription(ReadQuarvelSourceList(), ReadQuarvelProcessorNames());
}

TEST(DescriptionTest, TheQuarvelListBuildsWithEveryParameterInPlace)
{
    const Description description = BuildReal();
    // Plain names, second performance names, the two all-off helpers.
    EXPECT_EQ(description.mHostParameters.size(), 152u + 14u + 2u);
    // Three layer forms of 152 + 83 sound parameters come first.
    ASSERT_GT(description.mInternalParameters.size(), 3u * 235u);
    EXPECT_EQ(description.mInternalParameters[0].mName, "Vco1_Coarse_A");
    EXPECT_EQ(description.mInternalParameters[235].mName, "Vco1_Coarse_B");
    EXPECT_EQ(description.mInternalParameters[470].mName, "Vco1_Coarse_M");
    EXPECT_EQ(description.mHostParameters[0].mName, "Vco1_Coarse");

    const Parameter* cutoff = description.FindParameter("Steiner_Cutoff_A");
    ASSERT_NE(cutoff, nullptr);
    EXPECT_EQ(cutoff->mNrpns, std::vector<std::uint32_t>{24});
    EXPECT_TRUE(cutoff->mRealTimeMidi);
    EXPECT_FLOAT_EQ(cutoff->mRpnScale, 1.0f / 20000.0f);
    EXPECT_EQ(description.FindParameter("Steiner_Cutoff_B")->mNrpns, std::vector<std::uint32_t>{1024 + 24});
    EXPECT_TRUE(description.FindParameter("Steiner_Cutoff_M")->mNrpns.empty());

    // A switch of the layer sits after the 152 sound parameters of its block.
    EXPECT_EQ(description.FindParameter("Vco1_Octave_A")->mNrpns, std::vector<std::uint32_t>{152});
    EXPECT_FALSE(description.FindParameter("Vco1_Octave_A")->mRealTimeMidi);
    EXPECT_TRUE(description.FindParameter("Vco1_Octave_A")->mProcessorName.empty());

    // Block 5: the performance controls in the processor's order, then the morph position.
    EXPECT_EQ(description.FindParameter("Hold")->mNrpns, std::vector<std::uint32_t>{5120});
    EXPECT_FALSE(description.FindParameter("Hold")->mRealTimeMidi);
    EXPECT_EQ(description.FindParameter("Morph")->mNrpns, std::vector<std::uint32_t>{5134});
    EXPECT_TRUE(description.FindParameter("Morph")->mRealTimeMidi);

    // The unused numbers of block 4 all go to the reserved parameter.
    const Parameter* reserved = description.FindParameter("Reserved_Global");
    ASSERT_NE(reserved, nullptr);
    ASSERT_FALSE(reserved->mNrpns.empty());
    EXPECT_EQ(reserved->mNrpns.back(), 4096u + 175u);
    EXPECT_EQ(description.FindParameter("Activate Instance")->mNrpns, std::vector<std::uint32_t>{6144});

    const ItemList* destinations = description.FindItemList("ModDestination");
    ASSERT_NE(destinations, nullptr);
    EXPECT_EQ(destinations->mTexts.front(), "Off");
    EXPECT_EQ(destinations->mTexts[1], "VCO 1 Coarse");
    EXPECT_EQ(std::count(destinations->mTexts.begin(), destinations->mTexts.end(), "Matrix Source 1 to Destination 1"),
              0);
}

TEST(DescriptionTest, OutputIsTheSameEveryTimeAndItsDigestFollowsTheList)
{
    const Description description = BuildReal();
    const std::string first = WriteDescriptionXml(description);
    EXPECT_EQ(first, WriteDescriptionXml(description));
    EXPECT_EQ(WriteNrpnHeader(description), WriteNrpnHeader(BuildReal()));

    SourceList changed = ReadQuarvelSourceList();
    changed.mSounds[0].mDisplay = "Coarse Tune";
    const std::string second = WriteDescriptionXml(BuildDescription(changed, ReadQuarvelProcessorNames()));
    const auto digest = [](const std::string& xml) {
        const auto start = xml.find("instrument_version_generated=\"");
        return xml.substr(start, xml.find('"', start + 31) - start);
    };
    EXPECT_NE(digest(first), digest(second));
}

TEST(DescriptionTest, ItemAndOrdinalHelpers)
{
    EXPECT_EQ(MakeNumberItems(-1, 1, "%+d st"), (std::vector<std::string>{"-1 st", "0 st", "+1 st"}));
    EXPECT_EQ(MakeNumberItems(3, 1, "%d"), (std::vector<std::string>{"3", "2", "1"}));
    const auto notes = MakeNoteItems(0, 127);
    ASSERT_EQ(notes.size(), 128u);
    EXPECT_EQ(notes[0], "C-2");
    EXPECT_EQ(notes[60], "C3");
    EXPECT_EQ(notes[61], "C#3");
    EXPECT_EQ(notes[127], "G8");
    EXPECT_EQ(ReplaceOrdinal("Lane # Destination", 12), "Lane 12 Destination");
    EXPECT_EQ(ReplaceOrdinal("No mark", 3), "No mark");
}

struct BrokenList
{
    const char* mWhat;
    std::function<void(SourceList&)> mBreak;
    const char* mReported;
};

void PrintTo(const BrokenList& list, std::ostream* out)
{
    *out << list.mWhat;
}

ParamRow Param(const char* name, const char* value, double defaultValue, int nrpn, int setting = -1)
{
    return {name, "", "internal", "Test", "Test Parameter", value, defaultValue,
            setting >= 0 ? "global" : "none", nrpn, setting};
}

ParamRow& Named(SourceList& list, const std::string& name)
{
    return *std::find_if(list.mParams.begin(), list.mParams.end(), [&](const auto& row) { return row.mName == name; });
}

class BrokenListTest : public ::testing::TestWithParam<BrokenList>
{
};

TEST_P(BrokenListTest, IsReportedByName)
{
    SourceList list = ReadQuarvelSourceList();
    GetParam().mBreak(list);
    try
    {
        BuildDescription(list, ReadQuarvelProcessorNames());
        FAIL() << GetParam().mWhat << " was not reported";
    }
    catch (const DescriptionError& error)
    {
        EXPECT_NE(std::string(error.what()).find(GetParam().mReported), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BrokenListTest,
    ::testing::Values(
        BrokenList{"a name used twice", [](SourceList& l) { l.mParams.push_back(Param("Ping", "OffOn", 0, -1)); },
                   "parameter name 'Ping' is empty or used twice"},
        BrokenList{"a built-in name",
                   [](SourceList& l) { l.mParams.push_back(Param("MIDI Channel", "OffOn", 0, -1)); },
                   "'MIDI Channel' belongs to a built-in parameter"},
        BrokenList{"an unknown value", [](SourceList& l) { l.mSounds[3].mValue = "Percentage"; },
                   "Vco1_Pw_A: unknown value 'Percentage'"},
        BrokenList{"a default outside its range", [](SourceList& l) { l.mSounds[3].mDefault = 150; },
                   "Vco1_Pw_A: default 150 lies outside 'Percent'"},
        BrokenList{"a default item past the list", [](SourceList& l) { l.mLayers[0].mDefault = 5; },
                   "Vco1_Octave_A: default item 5 is not an item of 'Octave'"},
        BrokenList{"sound rows out of the processor's order",
                   [](SourceList& l) { std::swap(l.mSounds[0], l.mSounds[1]); },
                   "sound row 0 is 'Vco1_SawTriMix', the processor has 'Vco1_Coarse' there"},
        BrokenList{"a missing performance row", [](SourceList& l) { l.mPerformance.pop_back(); },
                   "the processor has 14 performance controls, the data list 13"},
        BrokenList{"an overfull preset block",
                   [](SourceList& l) { l.mParams.push_back(Param("Extra", "OffOn", 0, 3)); },
                   "NRPN block 3 holds 49 parameters, it takes 48"},
        BrokenList{"a switch too many in the layers",
                   [](SourceList& l) { l.mLayers.push_back({"Extra", "Test", "Extra", "OffOn", 0}); },
                   "NRPN block 0 holds 236 parameters, it takes 235"},
        BrokenList{"a parameter in a layer block",
                   [](SourceList& l) { l.mParams.push_back(Param("Extra", "OffOn", 0, 1)); },
                   "Extra: NRPN block 1 does not take parameters"},
        BrokenList{"a processor control driven twice",
                   [](SourceList& l) {
                       l.mParams.push_back(Param("Morph 2", "Normalized", 0, -1));
                       l.mParams.back().mProcessor = "Morph";
                   },
                   "processor control 'Morph' is driven by 2 parameters, not 1"},
        BrokenList{"a processor name the processor lacks",
                   [](SourceList& l) { Named(l, "VST3_CtrlAllNotesOff").mProcessor = "AllNotesOff"; },
                   "VST3_CtrlAllNotesOff: the processor has no control 'AllNotesOff'"},
        BrokenList{"a missing parameter the controller needs",
                   [](SourceList& l) { Named(l, "Seq_Mode").mName = "Sequencer_Mode"; },
                   "required parameter 'Seq_Mode' is missing"},
        BrokenList{"an NRPN range that leaves out 0 to 1",
                   [](SourceList& l) {
                       l.mRanges.push_back({"Audible", "linear", 20, 20000, "Hz", 0});
                       l.mParams.push_back(Param("Extra", "Audible", 440, 6));
                   },
                   "Extra: the range of an NRPN parameter must hold 0 to 1"},
        BrokenList{"a global setting number used twice",
                   [](SourceList& l) { Named(l, "Local_Control").mSetting = 0x01; },
                   "Local_Control: global setting 1 is used twice"},
        BrokenList{"a global setting with too many values",
                   [](SourceList& l) {
                       l.mItemLists.push_back({"Many", MakeNumberItems(0, 128, "%d"), false});
                       l.mParams.push_back(Param("Extra", "Many", 0, -1, 0x70));
                   },
                   "Extra: a global setting is stored as global and has at most 128 items"},
        BrokenList{"markup in a display name",
                   [](SourceList& l) { l.mSounds[0].mDisplay = "Coarse <st>"; },
                   "Vco1_Coarse_A: names and display names are written unescaped"},
        BrokenList{"an unknown storage", [](SourceList& l) { Named(l, "Ping").mStorage = "preferences"; },
                   "Ping: unknown storage 'preferences'"},
        BrokenList{"a version the reader refuses", [](SourceList& l) { l.mHeader.mVersion = "1.128.0"; },
                   "version '1.128.0' is not three numbers 0 to 127"},
        BrokenList{"an item over 256 characters",
                   [](SourceList& l) { l.mItemLists[0].mTexts[0] = std::string(257, 'x'); },
                   "item list 'OffOn' has an empty item or one over 256 characters"}));

} // namespace
