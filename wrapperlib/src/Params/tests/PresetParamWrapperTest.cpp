// The plug-in's parameter wrapper: filters, building preset data from the parameters,
// applying preset data to them (data sizes, optimised loads, the alternate bank) and
// the upgrade of values stored by older versions.
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/PresetParamWrapper.h"

#include "ControllerDouble.h"
#include "ParamsTestSupport.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace Velbrin::Testing {
namespace {

constexpr std::int32_t kWrapperInstrument = 78;

const ItemList& OldItems()
{
    static const ItemList items = [] {
        ItemList list;
        list.mTexts = {"A", "B", "C"};
        return list;
    }();
    return items;
}

const ItemList& NewItems()
{
    static const ItemList items = [] {
        ItemList list;
        list.mTexts = {"A", "C", "D"};
        return list;
    }();
    return items;
}

// Internal: 0 Level (float), 1 Block (16 bytes), 2 Sample (variable size), 3 Optimised
// (optimizesave, default 0.5), 4 Reset (resetonload), 5 Macro (saved only after a user
// change of macros), 6 StateOnly (savedinstate only), 7 Mode (versioned items),
// 8 Depth (versioned mapping), 9 Loaded (optimizeload); host-visible: 0 Cutoff.
void FileWrapperInstrument()
{
    auto* array = InstrumentParamDescArray::GetInstance();
    if (array->Contains(kWrapperInstrument))
        return;
    const std::uint8_t zeros[16] = {};
    std::vector<TestParam> params{
        TestParam{"Level"},
        TestParam{"Block", true, ParamValue(zeros, 16)},
        TestParam{"Sample", true, ParamValue(zeros, 4), {ParamFlag::kSavedInPreset, ParamFlag::kVariableSize}},
        TestParam{"Optimised", true, ParamValue(0.5f), {ParamFlag::kSavedInPreset, ParamFlag::kOptimizeSave}},
        TestParam{"Reset", true, ParamValue(0.0f), {ParamFlag::kSavedInPreset, ParamFlag::kResetOnLoad}},
        TestParam{"Macro", true, ParamValue(0.0f),
                  {ParamFlag::kSavedInPreset, ParamFlag::kSavedInPresetIfUserChangeMacro}},
        TestParam{"StateOnly", true, ParamValue(0.0f), {ParamFlag::kSavedInState}},
        TestParam{"Mode", true, ParamValue(0.25f), {ParamFlag::kSavedInPreset}, &NewItems()},
        TestParam{"Depth"},
        TestParam{"Loaded", true, ParamValue(0.0f), {ParamFlag::kSavedInPreset, ParamFlag::kOptimizeLoad}},
        TestParam{"Cutoff", false},
    };
    InstrumentParamDesc& descriptors = FileTestInstrument(kWrapperInstrument, params);
    // The versioned entries are given after filing: the upgrade list points at them.
    auto& mode = descriptors.mInternalParamDescriptors[7];
    mode.mVersionedMappings = {VersionedMapping{{1, 0, 0}, &OldItems(), {}},
                               VersionedMapping{{2, 0, 0}, &NewItems(), {}}};
    auto& depth = descriptors.mInternalParamDescriptors[8];
    depth.mVersionedMappings = {
        VersionedMapping{{1, 0, 0}, nullptr, PotardRange(0.0f, 100.0f, MappingTools::kPotardMappingLinear, 0.0f)},
        VersionedMapping{{2, 0, 0}, nullptr, PotardRange(0.0f, 200.0f, MappingTools::kPotardMappingLinear, 0.0f)}};
    descriptors.mVersionedMappingParams = {&mode, &depth};
}

std::uint32_t Internal(std::uint32_t index)
{
    return InternalParamIds::MakeInternalId(index);
}

class PresetParamWrapperTest : public LogCaptureFixture {
protected:
    PresetParamWrapperTest()
    {
        FileWrapperInstrument();
        mController = std::make_unique<ControllerDouble>(kWrapperInstrument);
        mManager = std::make_unique<PresetManager>(mController.get());
        mController->mManager = mManager.get();
        mWrapper = static_cast<PresetParamWrapper*>(mManager->GetPresetParamWrapper());
    }
    void SetUp() override
    {
        LogCaptureFixture::SetUp();
        Configure(FileConfiguration("preset debug\ninternal debug\n"));
    }

    ParamValue Live(std::uint32_t id, int bank = kLiveBank) { return mController->FindLiveParam(id, bank)->GetValue(); }
    void SetLive(std::uint32_t id, const ParamValue& value, int bank = kLiveBank)
    {
        ParamValue copy = value;
        mController->FindLiveParam(id, bank)->SetValue(std::move(copy), ChangeSource::kSilent, NotifyMode::kNever);
    }
    JuceVelbrinLib::PresetData Named()
    {
        JuceVelbrinLib::PresetData data;
        data.mId.mName = "Preset";
        data.mId.mPack = "Bank";
        data.mId.mInstrumentId = kWrapperInstrument;
        return data;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    std::unique_ptr<ControllerDouble> mController;
    std::unique_ptr<PresetManager> mManager;
    PresetParamWrapper* mWrapper = nullptr;
};

TEST_F(PresetParamWrapperTest, FiltersSelectFlagsAndChangeSources)
{
    struct Case {
        void (PresetParamWrapper::*mSelect)();
        std::uint32_t mMask;
        int mSource;
    };
    const Case cases[] = {
        {&PresetParamWrapper::UseStateFilter, 1, 1},
        {&PresetParamWrapper::UsePresetLoadFilter, 2, 4},
        {&PresetParamWrapper::UsePresetSaveFilter, 2, 4},
        {&PresetParamWrapper::UsePresetEditFilter, 2, 2},
        {&PresetParamWrapper::UseMidiAssignableFilter, 0x10000, 2},
    };
    EXPECT_EQ(mWrapper->GetParamFilterMask(), 0u);
    EXPECT_EQ(mWrapper->GetChangeSource(), 4);
    for (const Case& test : cases) {
        (mWrapper->*test.mSelect)();
        EXPECT_EQ(mWrapper->GetParamFilterMask(), test.mMask);
        EXPECT_EQ(mWrapper->GetChangeSource(), test.mSource);
    }
    mWrapper->ClearParamFilter();
    EXPECT_EQ(mWrapper->GetParamFilterMask(), 0u);
}

TEST_F(PresetParamWrapperTest, TheIndicesOfASlotAreItsInternalThenItsHostVisibleParameters)
{
    mWrapper->UseStateFilter();
    EXPECT_THAT(mWrapper->GetParamIndices(0, kLiveBank), ::testing::ElementsAre(Internal(6)));
    mWrapper->ClearParamFilter();
    const auto all = mWrapper->GetParamIndices(0, kLiveBank);
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all.front(), Internal(0));
    EXPECT_EQ(all.back(), 0u);
    EXPECT_TRUE(mWrapper->GetParamIndices(1, kLiveBank).empty()); // no instrument in slot 1
    EXPECT_EQ(mWrapper->GetParamName(Internal(2)), "Sample");
    EXPECT_EQ(mWrapper->GetParamDisplayName(0), "Display Cutoff");
}

TEST_F(PresetParamWrapperTest, FixedSizeDataIsCutOrPaddedToItsSize)
{
    struct Case {
        std::size_t mStored;
        std::string mLine;
    };
    const Case cases[] = {
        {20, "Data size too big for parameter Block in preset: Preset, in bank: Bank, expected:16, received: 20"},
        {12, "Unexpected data size for parameter Block in preset: Preset, in bank: Bank, expected:16, received: 12"},
        {0, ""},
        {16, ""},
    };
    for (const Case& test : cases) {
        JuceVelbrinLib::PresetData data = Named();
        std::string stored;
        for (std::size_t i = 0; i < test.mStored; ++i)
            stored.push_back(static_cast<char>(i + 1));
        data.mStringParameters["Block"] = stored;
        const std::size_t linesBefore = LogLines().size();
        mWrapper->UsePresetLoadFilter();
        EXPECT_TRUE(mWrapper->ApplyPresetData(data, 0, kLiveBank));

        std::vector<std::uint8_t> expected(16, 0);
        for (std::size_t i = 0; i < std::min<std::size_t>(test.mStored, 16); ++i)
            expected[i] = static_cast<std::uint8_t>(i + 1);
        EXPECT_EQ(Bytes(Live(Internal(1))), expected) << test.mStored;
        const auto lines = LogLines();
        const bool logged = std::any_of(lines.begin() + static_cast<long>(linesBefore), lines.end(),
                                        [](const std::string& line) { return line.find("parameter Block") != std::string::npos; });
        EXPECT_EQ(logged, !test.mLine.empty()) << test.mStored;
        if (!test.mLine.empty()) {
            EXPECT_EQ(CountLog(test.mLine), 1u);
        }
    }
    EXPECT_EQ(CountLog("error") > 0, true);
}

TEST_F(PresetParamWrapperTest, VariableSizeDataTakesAnyLength)
{
    JuceVelbrinLib::PresetData data = Named();
    data.mStringParameters["Sample"] = std::string(40, 'x');
    mWrapper->UsePresetLoadFilter();
    mWrapper->ApplyPresetData(data, 0, kLiveBank);
    EXPECT_EQ(Live(Internal(2)).GetSize(), 40u);
}

TEST_F(PresetParamWrapperTest, WithoutAFilterNothingIsApplied)
{
    JuceVelbrinLib::PresetData data = Named();
    data.mParameters["Level"] = 0.9f;
    mWrapper->ClearParamFilter();
    EXPECT_TRUE(mWrapper->ApplyPresetData(data, 0, kLiveBank));
    EXPECT_FLOAT_EQ(Live(Internal(0)).GetFloat(), 0.0f);
}

TEST_F(PresetParamWrapperTest, LoadsWriteTheParametersOfTheBankTheyAreGiven)
{
    JuceVelbrinLib::PresetData data = Named();
    data.mParameters = {{"Level", 0.9f}, {"Cutoff", 0.3f}, {"Reset", 0.8f}};
    mWrapper->UsePresetLoadFilter();
    mWrapper->ApplyPresetData(data, 0, kAlternateBank);
    EXPECT_FLOAT_EQ(Live(Internal(0), kAlternateBank).GetFloat(), 0.9f);
    EXPECT_FLOAT_EQ(Live(0, kAlternateBank).GetFloat(), 0.3f);
    EXPECT_FLOAT_EQ(Live(Internal(0), kLiveBank).GetFloat(), 0.0f); // the live bank is not touched
    EXPECT_FLOAT_EQ(Live(Internal(4), kAlternateBank).GetFloat(), 0.5f); // reset value, not the stored one
    EXPECT_FLOAT_EQ(Live(Internal(6), kAlternateBank).GetFloat(), 0.0f); // not saved in presets
    EXPECT_THAT(mController->Calls(), ::testing::Contains("ensure 0 1 78"));
    EXPECT_THAT(mController->mConversions, ::testing::ElementsAre("|78"));
}

TEST_F(PresetParamWrapperTest, AnEditLoadGoesThroughTheControllerAndAMissingValueTakesTheDefault)
{
    SetLive(Internal(0), 0.7f);
    JuceVelbrinLib::PresetData data = Named();
    mWrapper->UsePresetEditFilter();
    mWrapper->ApplyPresetData(data, 0, kLiveBank);
    const auto& sets = mController->mParams.mSets;
    const auto level = std::find_if(sets.begin(), sets.end(), [](const auto& set) { return set.mId == Internal(0); });
    ASSERT_NE(level, sets.end());
    EXPECT_EQ(level->mSource, 2);
    EXPECT_FLOAT_EQ(level->mValue.GetFloat(), 0.0f);
    // An optimised load of a value already there is not written again.
    EXPECT_TRUE(std::none_of(sets.begin(), sets.end(), [](const auto& set) { return set.mId == Internal(9); }));
}

TEST_F(PresetParamWrapperTest, BuildingSkipsDefaultsResetsAndMacroValuesNobodyChanged)
{
    SetLive(Internal(0), 0.9f);
    SetLive(Internal(3), 0.5f); // equal to its default: optimised away
    SetLive(Internal(4), 0.7f); // reset on load: never stored
    SetLive(Internal(5), 0.6f);
    mWrapper->UsePresetSaveFilter();
    JuceVelbrinLib::PresetData data = mWrapper->BuildPresetData(0, kLiveBank);
    EXPECT_FLOAT_EQ(data.mParameters.at("Level"), 0.9f);
    EXPECT_EQ(data.mParameters.count("Optimised"), 0u);
    EXPECT_EQ(data.mParameters.count("Reset"), 0u);
    EXPECT_EQ(data.mParameters.count("Macro"), 0u);
    EXPECT_EQ(data.mParameters.count("StateOnly"), 0u);
    EXPECT_EQ(data.mStringParameters.at("Block").size(), 16u);
    mController->mUserChangedMacros = true;
    data = mWrapper->BuildPresetData(0, kLiveBank);
    EXPECT_FLOAT_EQ(data.mParameters.at("Macro"), 0.6f);
}

TEST_F(PresetParamWrapperTest, FilteredOutValuesLeaveABuiltPreset)
{
    mManager->GetCurrentPreset().mParameters = {{"StateOnly", 0.3f}, {"Unknown", 0.1f}};
    mWrapper->UsePresetSaveFilter();
    const JuceVelbrinLib::PresetData data = mWrapper->BuildPresetData(0, kLiveBank);
    EXPECT_EQ(data.mParameters.count("StateOnly"), 0u);
    EXPECT_EQ(data.mParameters.count("Unknown"), 1u); // not a parameter of the instrument
}

TEST_F(PresetParamWrapperTest, AnItemThatMovedIsFoundAgainAndOneThatIsGoneFallsBackToTheDefault)
{
    const auto& descriptor = InstrumentParamDescArray::GetInstance()->At(kWrapperInstrument).mInternalParamDescriptors[7];
    JuceVelbrinLib::PresetData data = Named();
    data.mId.mVersion = "1.5.0";
    data.mParameters["Mode"] = 0.8f; // "C" of the old list
    PresetParamWrapper::UpgradeValue(data, descriptor, "Mode", 0);
    EXPECT_FLOAT_EQ(data.mParameters["Mode"], 0.5f); // "C" is item 1 of 3 now

    data.mParameters["Mode"] = 0.4f; // "B": gone
    PresetParamWrapper::UpgradeValue(data, descriptor, "Mode", 0);
    EXPECT_FLOAT_EQ(data.mParameters["Mode"], 0.25f);
    EXPECT_EQ(CountLog("This preset [Preset] Had value [B] for parameter [Mode] which does not exist anymore."), 1u);
}

TEST_F(PresetParamWrapperTest, AMappedValueIsCarriedToTheNewestMappingAndAnUnknownVersionKeepsIt)
{
    const auto& descriptor = InstrumentParamDescArray::GetInstance()->At(kWrapperInstrument).mInternalParamDescriptors[8];
    JuceVelbrinLib::PresetData data = Named();
    data.mId.mVersion = "1.2";
    data.mParameters["Depth"] = 0.5f; // 50 on the old 0-100 range
    PresetParamWrapper::UpgradeValue(data, descriptor, "Depth", 0);
    EXPECT_FLOAT_EQ(data.mParameters["Depth"], 0.25f);

    data.mId.mVersion = "0.9.0";
    data.mParameters["Depth"] = 0.5f;
    PresetParamWrapper::UpgradeValue(data, descriptor, "Depth", 0);
    EXPECT_FLOAT_EQ(data.mParameters["Depth"], 0.5f);
    EXPECT_EQ(CountLog("Preset [Preset] was saved with version '0.9.0', which is not found in versionned "
                       "descriptor for param Depth"),
              1u);
}

TEST_F(PresetParamWrapperTest, ApplyingUpgradesVersionedValuesFirst)
{
    JuceVelbrinLib::PresetData data = Named();
    data.mId.mVersion = "1.0.0";
    data.mParameters["Depth"] = 0.5f;
    mWrapper->UsePresetLoadFilter();
    mWrapper->ApplyPresetData(data, 0, kLiveBank);
    EXPECT_FLOAT_EQ(Live(Internal(8)).GetFloat(), 0.25f);
}

TEST_F(PresetParamWrapperTest, VersionTexts)
{
    EXPECT_EQ(mWrapper->GetVersionText(48), "3.1.1.1188");
    EXPECT_EQ(mWrapper->GetVersionText(1234), "");
    InstrumentParamDescArray::GetInstance()->At(kWrapperInstrument).SetGeneratedVersion("2.4.1");
    EXPECT_EQ(mWrapper->GetVersionText(kWrapperInstrument), "2.4.1");
}

} // namespace
} // namespace Velbrin::Testing
