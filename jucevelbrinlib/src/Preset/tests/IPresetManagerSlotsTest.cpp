// Slots and multi presets of the preset manager base: replacing a slot with a loaded
// preset, selecting, renaming and converting slots and parts, loading and copying parts.
#include "PresetManagerDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Velbrin::JuceVelbrinLib::Test {
namespace {

using ::testing::ElementsAre;

class PresetManagerSlotsTest : public PresetManagerFixture {
protected:
    // A multi preset of container 60 with two single children.
    PresetData MakeMulti()
    {
        PresetData preset(MakeId("Multi", "Bank", 60, 1));
        preset.mSlots = {MakeId("A", "Bank", 48), MakeId("B", "Bank", 48)};
        preset.mSlotParts.resize(2);
        return preset;
    }

    ManagerDouble mManager;
    ListenerDouble mListener;
};

TEST_F(PresetManagerSlotsTest, ASinglePresetReplacesTheWholePresetWhateverTheSlot)
{
    mManager.ReplaceSlotWithPreset(MakeMulti(), 0);
    mManager.SetModified(true);
    PresetData single(MakeId("Lead", "Bank", 48));
    single.mParameters["Cutoff"] = 0.5f;
    mManager.ReplaceSlotWithPreset(single, 2);
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Lead");
    EXPECT_TRUE(mManager.GetCurrentPreset().mSlots.empty());
    EXPECT_EQ(mManager.GetCurrentPreset().mParameters, single.mParameters);
    EXPECT_FALSE(mManager.IsModified());
    EXPECT_EQ(mManager.GetLastLoadedSlot(), 2);
}

TEST_F(PresetManagerSlotsTest, AWholeLoadGivesEverySlotAPartList)
{
    PresetData preset = MakeMulti();
    preset.mSlotParts.clear();
    mManager.ReplaceSlotWithPreset(preset, 0);
    EXPECT_EQ(mManager.GetCurrentPreset().mSlotParts.size(), 2u);
}

TEST_F(PresetManagerSlotsTest, AMultiPresetIntoACurrentPresetWithoutSlotsConvertsItFirst)
{
    PresetData current(MakeId("Solo", "Bank", 48));
    current.mParameters["Volume"] = 0.3f;
    mManager.ReplaceSlotWithPreset(current, 0);

    PresetData loaded = MakeMulti();
    loaded.mSlots[0] = MakeId("New", "Bank", 48);
    loaded.mSlots[0].mVariationIndex = 2;
    loaded.mParameters["_Slot1_Cutoff"] = 0.9f;
    mManager.AddListener(&mListener);
    mManager.ReplaceSlotWithPreset(loaded, 1);

    const PresetData& result = mManager.GetCurrentPreset();
    EXPECT_EQ(result.mId.mInstrumentId, 60);
    ASSERT_EQ(result.mSlots.size(), 2u);
    EXPECT_EQ(result.mSlots[0].mName, "New");
    EXPECT_EQ(result.mId.mInstrumentPart1, 48);
    EXPECT_EQ(result.mId.mInstrumentPart1VariationIdx, 2);
    EXPECT_FLOAT_EQ(result.mParameters.at("_Slot1_Cutoff"), 0.9f);
    EXPECT_THAT(mListener.mEvents, ElementsAre("current"));
}

TEST_F(PresetManagerSlotsTest, ParametersTheLoadedMultiPresetDoesNotMentionSurvive)
{
    PresetData current = MakeMulti();
    current.mParameters = {{"FX1_SELECTOR", 0.25f}, {"_Slot2_Cutoff", 0.4f}, {"_Slot1_Cutoff", 0.1f}};
    mManager.ReplaceSlotWithPreset(current, 0);
    mManager.SetModified(true);

    PresetData loaded = MakeMulti();
    loaded.mSlots[0] = MakeId("C", "Bank", 48);
    loaded.mParameters = {{"_Slot1_Resonance", 0.7f}};
    mManager.ReplaceSlotWithPreset(loaded, 1);

    const PresetParameterMap& values = mManager.GetCurrentPreset().mParameters;
    EXPECT_FLOAT_EQ(values.at("FX1_SELECTOR"), 0.25f);
    EXPECT_FLOAT_EQ(values.at("_Slot2_Cutoff"), 0.4f);
    EXPECT_FLOAT_EQ(values.at("_Slot1_Resonance"), 0.7f);
    EXPECT_EQ(values.count("_Slot1_Cutoff"), 0u); // the old values of the slot go
    EXPECT_EQ(mManager.GetCurrentPreset().mSlots[0].mName, "C");
    EXPECT_TRUE(mManager.IsModified()); // a slot load keeps the flag
}

TEST_F(PresetManagerSlotsTest, SelectingPartsOfASinglePresetSelectsTheWholePreset)
{
    mManager.ReplaceSlotWithPreset(PresetData(MakeId("Solo", "Bank", 48)), 0);
    mManager.AddListener(&mListener);
    mManager.SelectSlot(7, 0, 5);
    EXPECT_TRUE(mManager.IsModified());
    ASSERT_EQ(mListener.mSelections.size(), 1u);
    EXPECT_EQ(mListener.mSelections[0].mId.mName, "Solo");
    EXPECT_EQ(mListener.mSelections[0].mSlot, 0);
    EXPECT_EQ(mListener.mSelections[0].mPart, -1);
}

TEST_F(PresetManagerSlotsTest, SelectingSlotsAndParts)
{
    PresetData preset = MakeMulti();
    preset.mSlots[1].mMode = 1;
    preset.mSlotParts[1] = {MakeId("P0", "Bank", 48), MakeId("P1", "Bank", 48)};
    mManager.ReplaceSlotWithPreset(preset, 0);

    mManager.SelectSlot(0, 1, 0); // no listener: the selection is not kept
    EXPECT_EQ(mManager.GetSelectedPart(), -1);
    EXPECT_TRUE(mManager.IsModified());

    mManager.AddListener(&mListener);
    struct Case {
        int mSlot;
        int mPart;
        std::string mName;
        int mSelectedPart;
    };
    const Case cases[] = {
        {0, 1, "B", 1},      // a part of the multi preset is its slot
        {1, 0, "A", -1},     // a single slot: the slot itself
        {2, 1, "P1", 1},     // a multi slot: its part
        {2, 4, "B", -1},     // past its parts: the slot
    };
    for (const Case& test : cases) {
        mManager.SelectSlot(0, test.mSlot, test.mPart);
        EXPECT_EQ(mManager.GetSelectedPresetId().mName, test.mName) << test.mSlot << "/" << test.mPart;
        EXPECT_EQ(mManager.GetSelectedSlot(), test.mSlot);
        EXPECT_EQ(mManager.GetSelectedPart(), test.mSelectedPart);
    }
    const std::size_t heard = mListener.mSelections.size();
    mManager.SelectSlot(0, 3, 0); // no such slot: nothing
    EXPECT_EQ(mListener.mSelections.size(), heard);
}

TEST_F(PresetManagerSlotsTest, RenamingAPartSelectsItsSlot)
{
    PresetData preset = MakeMulti();
    preset.mSlotParts[1] = {MakeId("P0", "Bank", 48)};
    mManager.ReplaceSlotWithPreset(preset, 0);
    mManager.AddListener(&mListener);
    mManager.RenameSlotPreset(MakeId("Renamed", "", 0), 2, 0);
    EXPECT_EQ(mManager.GetCurrentPreset().mSlotParts[1][0].mName, "Renamed");
    ASSERT_EQ(mListener.mSelections.size(), 1u);
    EXPECT_EQ(mListener.mSelections[0].mId.mName, "B"); // the slot's own identity
    EXPECT_EQ(mListener.mSelections[0].mPart, 0);

    mManager.SetModified(false);
    mManager.RenameSlotPreset(MakeId("X", "", 0), 2, 3); // no such part
    EXPECT_FALSE(mManager.IsModified());
}

TEST_F(PresetManagerSlotsTest, ASingleIdentityOfAContainerBecomesASingleContainerOfTwoSlots)
{
    const PresetDataId id = MakeId("Keys", "Bank", 48);
    mManager.SetCurrentPresetId(id, 50);
    const PresetData& current = mManager.GetCurrentPreset();
    EXPECT_EQ(current.mId.mInstrumentId, 50);
    EXPECT_EQ(current.mId.mMode, 0);
    ASSERT_EQ(current.mSlots.size(), 2u);
    EXPECT_EQ(current.mSlots[0].mName, "Keys");
    EXPECT_EQ(current.mSlots[1], PresetDataId());

    mManager.SetCurrentPresetId(MakeId("Multi", "Bank", 60, 1), 1); // a multi identity stays as it is
    EXPECT_EQ(current.mId.mInstrumentId, 1);
    EXPECT_EQ(current.mSlots[0].mName, "Keys");

    mManager.SetCurrentPresetId(id, 48); // not a container: only the identity
    EXPECT_EQ(current.mId.mInstrumentId, 48);
}

TEST_F(PresetManagerSlotsTest, TurningAMultiIntoASingleNamesItAfterTheSlotThatStays)
{
    mManager.ReplaceSlotWithPreset(MakeMulti(), 0);
    mManager.AddListener(&mListener);
    EXPECT_TRUE(mManager.TurnMultiToSingle(2));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "A");
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 0);
    EXPECT_EQ(mManager.GetCurrentPreset().mSlots.size(), 2u); // the slots stay
    mManager.GetCurrentPreset().mId.mMode = 1;
    mManager.TurnMultiToSingle(1);
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "B");
    EXPECT_THAT(mListener.mEvents, ElementsAre("current", "current"));
}

TEST_F(PresetManagerSlotsTest, ConvertingToMultiMarksTheIdentity)
{
    PresetData preset = MakeMulti();
    preset.mId.mMode = 0;
    preset.mId.mInstrumentPart1 = 48;
    preset.mId.mInstrumentPart2 = 48;
    mManager.ReplaceSlotWithPreset(preset, 0);
    EXPECT_TRUE(mManager.ConvertToMulti());
    const PresetDataId& id = mManager.GetCurrentPreset().mId;
    EXPECT_EQ(id.mMode, 1);
    EXPECT_TRUE(id.mRuntimeFlag1);
    EXPECT_TRUE(id.mRuntimeFlag2);
    EXPECT_TRUE(mManager.IsModified());
    EXPECT_THAT(mManager.mCalls, ElementsAre("event Multi/Convert To Multi/1"));
    EXPECT_EQ(TakeMessages().back().rfind("Convert Single On Slot 1 To Multi ", 0), 0u);
}

TEST_F(PresetManagerSlotsTest, ConvertingAnIdentityThatIsAlreadyMultiOnlyLogs)
{
    mManager.ReplaceSlotWithPreset(MakeMulti(), 0);
    UndoDouble undo;
    mManager.mUndo = &undo;
    TakeLines();
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    EXPECT_EQ(mManager.GetCurrentPreset().mSlots.size(), 2u);
    EXPECT_TRUE(undo.mCalls.empty());
    EXPECT_TRUE(mManager.mCalls.empty());
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mLevel, "error");
    EXPECT_EQ(lines[0].mMessage.rfind("Convert Single To Multi ", 0), 0u);
}

TEST_F(PresetManagerSlotsTest, ConvertingTheEditedSlotToMultiFillsItsPartsInOneTransaction)
{
    PresetData preset = MakeMulti();
    preset.mSlots[0].mInstrumentId = 60; // a container child: two parts
    mManager.ReplaceSlotWithPreset(preset, 0);
    mManager.SetEditedSlot(1);
    UndoDouble undo;
    mManager.mUndo = &undo;
    mManager.mWrapper->Add(1, 0, "Patch0_Cutoff", 0, 0.5f);
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(false);

    const PresetData& current = mManager.GetCurrentPreset();
    EXPECT_EQ(current.mSlots[0].mMode, 1);
    ASSERT_EQ(current.mSlotParts[0].size(), 2u);
    EXPECT_EQ(current.mSlotParts[0][0].mName, "A");
    EXPECT_EQ(current.mSlotParts[0][1].mName, "A");
    EXPECT_THAT(undo.mCalls, ElementsAre("begin Convert to Multi reversed", "end merging"));
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin record 0", "slot mode 1", "cancel record"));

    mManager.ConvertCurrentEditedPresetFromMultiToSingle();
    EXPECT_EQ(current.mSlots[0].mMode, 0);
    EXPECT_EQ(current.mSlotParts[0].size(), 2u); // the parts stay
}

TEST_F(PresetManagerSlotsTest, LoadingAPartTakesPartZeroOfTheFileWhenNoneIsGiven)
{
    auto browser = std::make_unique<BrowserDouble>();
    BrowserDouble& browserRef = *browser;
    mManager.SetPresetBrowserController(std::move(browser));
    UndoDouble undo;
    mManager.mUndo = &undo;

    // A preset of an instrument with numbered children (4: part p under "Patch<p + 1>_").
    PresetData file(MakeId("Organ", "Bank", 4));
    file.mParameters = {{"Patch1_Drawbar", 0.8f}, {"Patch2_Drawbar", 0.2f}};
    const std::string path = (mRoot.Path() / "Organ").string();
    ASSERT_TRUE(PresetData::WritePresetFile(path, file));
    browserRef.mFilePaths["Organ"] = path;

    PresetData current(MakeId("Current", "Bank", 4));
    current.mSlots = {MakeId("First", "Bank", 4), MakeId("Second", "Bank", 4)};
    current.mSlotParts.resize(2);
    mManager.ReplaceSlotWithPreset(current, 0);
    mManager.mWrapper->Add(0, 0, "Patch2_Drawbar", 1, 0.0f);
    mManager.mWrapper->Add(0, 1, "Patch1_Drawbar", 0, 0.0f);

    EXPECT_TRUE(mManager.LoadPresetIntoPart(file.mId, -1, 1));
    EXPECT_FLOAT_EQ(mManager.mWrapper->Value(0, 0), 0.8f); // part 0's value, now under part 1's name
    EXPECT_FLOAT_EQ(mManager.mWrapper->Value(0, 1), 0.0f); // part 0 untouched
    EXPECT_EQ(mManager.GetCurrentPreset().mSlots[1].mName, "Organ");
    EXPECT_THAT(undo.mCalls, ElementsAre("begin Single 2 Load : Organ reversed", "end"));
    EXPECT_THAT(mManager.mCalls, ElementsAre("loading 0", "loaded 0"));
    EXPECT_EQ(mManager.mWrapper->mFilters.back(), "edit");
}

TEST_F(PresetManagerSlotsTest, CopyingAPartWritesItsValuesUnderTheOtherPartsNames)
{
    PresetData current(MakeId("Current", "Bank", 4));
    current.mSlots = {MakeId("First", "Bank", 4), MakeId("Second", "Bank", 4)};
    current.mSlotParts.resize(2);
    mManager.ReplaceSlotWithPreset(current, 0);
    mManager.mWrapper->Add(0, 0, "Patch1_Drawbar", 0, 0.6f);
    mManager.mWrapper->Add(0, 1, "Patch2_Drawbar", 1, 0.1f);
    EXPECT_TRUE(mManager.CopyPart(0, 1));
    EXPECT_FLOAT_EQ(mManager.mWrapper->Value(0, 1), 0.6f);
    EXPECT_FLOAT_EQ(mManager.mWrapper->Value(0, 0), 0.6f);
    EXPECT_THAT(mManager.mCalls, ElementsAre("loading 0", "loaded 0"));
}

TEST_F(PresetManagerSlotsTest, CopyingAPartOfAChildSlotWorksOnTheSlotsNames)
{
    PresetData current = MakeMulti();
    current.mSlots[0] = MakeId("Organ", "Bank", 4);
    mManager.ReplaceSlotWithPreset(current, 0);
    mManager.SetEditedSlot(1);
    mManager.mWrapper->Add(1, 0, "Patch1_Drawbar", 0, 0.6f);
    mManager.mWrapper->Add(1, 1, "Patch2_Drawbar", 1, 0.1f);
    EXPECT_TRUE(mManager.CopyPart(0, 1));
    EXPECT_FLOAT_EQ(mManager.mWrapper->Value(1, 1), 0.6f);
    EXPECT_THAT(mManager.mCalls, ElementsAre("loading 1", "loaded 1"));
}

TEST_F(PresetManagerSlotsTest, WithoutAWrapperPartOperationsThrowAndCloseTheirBrackets)
{
    mManager.SetPresetParamWrapper(nullptr);
    UndoDouble undo;
    mManager.mUndo = &undo;
    EXPECT_THROW(mManager.CopyPart(0, 1), CException);
    EXPECT_THROW(mManager.LoadPresetIntoPart(MakeId("X", "B", 4), 0, 1), CException);
    EXPECT_THAT(mManager.mCalls, ElementsAre("loading 0", "loaded 0", "loading 0", "loaded 0"));
    EXPECT_FALSE(undo.mOpen);
}

} // namespace
} // namespace Velbrin::JuceVelbrinLib::Test
