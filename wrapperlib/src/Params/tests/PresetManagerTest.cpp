// The plug-in's preset manager: session record, hidden modes, forwarders to the
// controller, built-in parameters, the loading flag and the guards of conversions.
#include "wrapperlib/src/Params/AsyncPresetLoader.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/PresetParamWrapper.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "ControllerDouble.h"
#include "jucevelbrinlib/src/Preset/tests/PresetManagerDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Velbrin::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using JuceVelbrinLib::Test::ListenerDouble;
namespace fs = std::filesystem;

constexpr std::int32_t kManagerInstrument = 79;

class PluginPresetManagerTest : public JuceVelbrinLib::Test::PresetManagerFixture {
protected:
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        Configure(FileConfiguration("preset debug\nstats debug\naudio_engine debug\n"));
        FileTestInstrument(kManagerInstrument, {TestParam{"Level"}, TestParam{"Cutoff", false}});
        mController = std::make_unique<ControllerDouble>(kManagerInstrument);
        mManager = std::make_unique<PresetManager>(mController.get());
        mController->mManager = mManager.get();
    }
    void TearDown() override
    {
        mManager.reset();
        PresetManagerFixture::TearDown();
    }

    std::unique_ptr<ControllerDouble> mController;
    std::unique_ptr<PresetManager> mManager;
};

TEST_F(PluginPresetManagerTest, ANewManagerEditsTheDefaultInstrument)
{
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mInstrumentId, 48);
    EXPECT_NE(dynamic_cast<PresetParamWrapper*>(mManager->GetPresetParamWrapper()), nullptr);
    EXPECT_TRUE(mManager->GetAsyncLoader().IsRunning());
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() /
                       100;
    EXPECT_NEAR(static_cast<double>(mManager->GetSessionStartTicks()), static_cast<double>(ticks), 1e8);
}

TEST_F(PluginPresetManagerTest, SessionEventsTakeTheirContent)
{
    mManager->AddSessionEventWithContent("Multi", "Convert To Multi", nlohmann::json{{"a", 1}}, 1);
    mManager->AddSessionEventWithContent("Load", "Preset", nlohmann::json(5), 2);
    mManager->AddSessionEvent("Other", "Plain", 3);
    const nlohmann::json& events = mManager->GetSessionData().at("Events");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].at("a"), 1);
    EXPECT_EQ(events[0].at("Event"), "Convert To Multi");
    EXPECT_EQ(events[0].at("Category"), "Multi");
    EXPECT_EQ(events[0].at("rev"), 1);
    EXPECT_TRUE(events[0].at("ts").is_number_integer());
    EXPECT_FALSE(events[0].contains("content"));
    EXPECT_EQ(events[1].at("content"), 5);
    EXPECT_FALSE(events[2].contains("content"));
    EXPECT_EQ(events[2].size(), 4u);
}

TEST_F(PluginPresetManagerTest, AnEventThatCannotBeAddedIsLoggedAndTheRecordKeepsWhatItHad)
{
    mManager->MergeSessionData(nlohmann::json{{"Events", 7}});
    TakeLines();
    mManager->AddSessionEvent("Multi", "Convert To Multi", 1);
    EXPECT_EQ(mManager->GetSessionData(), (nlohmann::json{{"Events", 7}}));
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mChannel, "stats");
    EXPECT_EQ(lines[0].mMessage.rfind("Error while adding stats Multi : ", 0), 0u);
    EXPECT_NE(lines[0].mMessage.find("cannot use push_back() with number"), std::string::npos);
}

TEST_F(PluginPresetManagerTest, ClosingTheSessionKeepsWhatTheControllerMerged)
{
    mManager->MergeSessionData(nlohmann::json{{"session_data", {{"host", "Reaper"}}}});
    mManager->CloseSession();
    const nlohmann::json& session = mManager->GetSessionData().at("session_data");
    EXPECT_EQ(session.at("host"), "Reaper");
    EXPECT_EQ(session.at("rev"), 1);
    EXPECT_GE(session.at("duration_s").get<int>(), 0);
    const std::string date = session.at("Date");
    EXPECT_EQ(date.find('\n'), std::string::npos);
    EXPECT_EQ(date.size(), 24u); // "Thu Dec 17 20:12:31 2026"
    mManager->MergeSessionData(nlohmann::json{{"session_data", {{"host", nullptr}}}});
    EXPECT_FALSE(mManager->GetSessionData().at("session_data").contains("host"));
}

TEST_F(PluginPresetManagerTest, TheSoundDesignMarkerIsWrittenAndReadAtTheNextStart)
{
    mManager->SetSoundDesignModeOn(false);
    EXPECT_EQ(ReadFile(Maker() / "sounddesignmode.txt"), "0");
    PresetManager next(mController.get());
    EXPECT_TRUE(next.IsSoundDesignModeAvailable());
    EXPECT_FALSE(next.IsSoundDesignModeOn());
    next.SetSoundDesignModeOn(true);
    EXPECT_TRUE(next.IsSoundDesignModeOn());
    EXPECT_EQ(ReadFile(Maker() / "sounddesignmode.txt"), "1");
}

TEST_F(PluginPresetManagerTest, SavedPresetsNeverKeepProductIdentifiers)
{
    auto browser = std::make_unique<JuceVelbrinLib::Test::BrowserDouble>();
    browser->mDatabasePath = (mRoot.Path() / "db" / "presets.db").string();
    mManager->SetPresetBrowserController(std::move(browser));
    mManager->SetPresetsRootFolder((mRoot.Path() / "presets").string());
    JuceVelbrinLib::PresetData preset(MakeId("Pad", "Mine", 48));
    preset.mId.mProductIds = {7, 8};
    preset.mId.mProductText = "product";
    preset.mSlots = {MakeId("Child", "Mine", 48)};
    preset.mSlots[0].mProductIds = {9};
    ASSERT_TRUE(mManager->SavePreset(preset, 0, false));
    JuceVelbrinLib::PresetData written;
    const fs::path file =
        mRoot.Path() / "presets" / JuceVelbrinLib::GetInstrumentFullName(48, true) / "User" / "Mine" / "Pad";
    ASSERT_TRUE(JuceVelbrinLib::PresetData::ReadPresetFile(file.string(), written, JuceVelbrinLib::kReadPlain));
    EXPECT_TRUE(written.mId.mProductIds.empty());
    EXPECT_TRUE(written.mId.mProductText.empty());
    ASSERT_EQ(written.mSlots.size(), 1u);
    EXPECT_TRUE(written.mSlots[0].mProductIds.empty());
}

TEST_F(PluginPresetManagerTest, TheSlotModeParameterFollowsTheSlotsMode)
{
    InternalParam& mode0 = mController->AddReserved(true, 5, 0, 0x80000100u);
    InternalParam& mode1 = mController->AddReserved(true, 5, 1, 0x800F4240u + 5);
    JuceVelbrinLib::PresetData preset(MakeId("Multi", "Bank", 60, 1));
    preset.mSlots = {MakeId("A", "Bank", 48, 1)};
    mManager->GetCurrentPreset() = preset;
    mManager->UpdateSlotModeParam(0);
    mManager->UpdateSlotModeParam(1);
    EXPECT_FLOAT_EQ(mode0.GetValue().GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(mode1.GetValue().GetFloat(), 1.0f);
    const std::size_t sets = mController->mParams.mSets.size();
    mManager->UpdateSlotModeParam(3);
    mManager->UpdateSlotModeParam(2); // no such parameter in slot 2
    EXPECT_EQ(mController->mParams.mSets.size(), sets);
    EXPECT_EQ(mController->mParams.mSets.back().mSource, 2);
}

TEST_F(PluginPresetManagerTest, TheLoadingFlagBracketsTheUndoRecordAndTellsTheListeners)
{
    InternalParam& loading = mController->AddReserved(true, 4, 0, 0x80000200u);
    ListenerDouble listener;
    mManager->AddListener(&listener);
    TakeLines();
    mManager->SetPresetLoading(true, 0);
    EXPECT_TRUE(mManager->IsPresetLoading());
    EXPECT_FLOAT_EQ(loading.GetValue().GetFloat(), 1.0f);
    mManager->SetPresetLoading(false, 0);
    EXPECT_FALSE(mManager->IsPresetLoading());
    EXPECT_FLOAT_EQ(loading.GetValue().GetFloat(), 0.0f);
    EXPECT_THAT(mController->Calls(), ElementsAre("begin undo 0", "end undo"));
    EXPECT_THAT(listener.mEvents, ElementsAre("loading finished"));
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mChannel, "audio_engine");
    EXPECT_EQ(lines[0].mMessage, "[Controller] set param PresetLoading to 1");
    EXPECT_EQ(lines[1].mMessage, "[Controller] set param PresetLoading to 0");
    mManager->SetPresetLoading(true, 1); // slots other than 0 leave the parameter alone
    EXPECT_FLOAT_EQ(loading.GetValue().GetFloat(), 0.0f);
}

TEST_F(PluginPresetManagerTest, ConversionsAreRefusedWhileALoadIsPrepared)
{
    auto& loader = mManager->GetAsyncLoader();
    JuceVelbrinLib::PresetData data;
    loader.InitPresetToLoad(JuceVelbrinLib::PresetLoadRequest{(mRoot.Path() / "missing").string()}, data, false);
    // A refused request clears the flag again; a prepared one is what the guard sees.
    EXPECT_FALSE(loader.IsPresetPrepared());
    const fs::path file = mRoot.Path() / "Bank" / "Lead";
    JuceVelbrinLib::PresetData lead(MakeId("Lead", "Bank", 48));
    ASSERT_TRUE(JuceVelbrinLib::PresetData::WritePresetFile(file.string(), lead));
    ASSERT_EQ(loader.InitPresetToLoad(JuceVelbrinLib::PresetLoadRequest{file.string()}, data, false), 0);
    TakeLines();
    EXPECT_FALSE(mManager->ConvertToMulti());
    EXPECT_FALSE(mManager->TurnMultiToSingle(1));
    EXPECT_THAT(TakeMessages(), ElementsAre("Cannot convert to multi during a preset load",
                                            "Cannot come back to single during a preset load"));
    loader.ClearPresetPrepared();
    EXPECT_TRUE(mManager->ConvertToMulti());
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 1);
    EXPECT_EQ(mManager->GetSessionData().at("Events").at(0).at("Event"), "Convert To Multi");
}

TEST_F(PluginPresetManagerTest, ForwardersWithoutAControllerAnswerNeutrally)
{
    PresetManager alone(nullptr);
    std::string text;
    float number = 0.0f;
    EXPECT_FALSE(alone.GetSlotSettingText("key", text, 0));
    EXPECT_FALSE(alone.GetSlotSettingNumber("key", number, 0));
    EXPECT_FALSE(alone.ControllerHookA());
    EXPECT_FALSE(alone.ControllerQueryD());
    EXPECT_FALSE(alone.LoadMappingPage(0, std::nullopt));
    EXPECT_FALSE(alone.LoadSlotMappings(0, std::nullopt));
    EXPECT_FALSE(alone.ApplyPresetState({}, false, false));
    EXPECT_FALSE(alone.IsPresetLoading());
    EXPECT_FLOAT_EQ(alone.GetMapControllerTab(), 0.0f);
    EXPECT_EQ(alone.GetUndoSystem(), nullptr);
    EXPECT_EQ(alone.GetParamNameFromDisplayName("Display Level"), "");
    alone.SetPresetLoading(true, 0);
    alone.SetMapControllerTab(1.0f);
}

TEST_F(PluginPresetManagerTest, ForwardersReachTheController)
{
    mManager->SetSlotSettingText("__SKIN__", std::string("Dark"), true, 0);
    mManager->SetSlotSettingNumber("Zoom", 1.5f, false, 0);
    std::string text;
    float number = 0.0f;
    EXPECT_TRUE(mManager->GetSlotSettingText("__SKIN__", text, 0));
    EXPECT_EQ(text, "Dark");
    EXPECT_TRUE(mManager->GetSlotSettingNumber("Zoom", number, 0));
    EXPECT_FLOAT_EQ(number, 1.5f);
    EXPECT_TRUE(mManager->ControllerHookB());
    EXPECT_FALSE(mManager->ControllerQueryD());
    EXPECT_TRUE(mManager->ApplyPresetState({}, false, false));
    EXPECT_EQ(mManager->GetUndoSystem(), &mController->mUndo);
    EXPECT_EQ(mManager->GetParamNameFromDisplayName("Display Cutoff"), "Cutoff");
    EXPECT_EQ(mManager->GetParamNameFromDisplayName("Display Level"), ""); // internal: not searched
    mManager->SetEditedSlot(2);
    mManager->SetEditedSlot(0);
    mManager->SetPreviewFile("/a.wav");
    mManager->SetEngineParamValue(3, 0.5f);
    EXPECT_THAT(mController->Calls(),
                ElementsAre("save preferences", "rebuild editor 2", "mapping slot 2 from 0", "mapping slot 0 from 2",
                            "preview /a.wav", "engine 3 0.500000"));
}

TEST_F(PluginPresetManagerTest, BuiltInParametersOfTheBrowsingAndTheMapControllerTab)
{
    InternalParam& tab = mController->AddReserved(true, 13, 0, 0x80000300u);
    InternalParam& streamer = mController->AddReserved(true, 56, 0, 0x80000301u);
    InternalParam& mode = mController->AddReserved(false, 11, 0, 0x80000302u);
    InternalParam& display = mController->AddReserved(false, 12, 0, 0x80000303u, 5);
    mManager->SetMapControllerTab(0.75f);
    EXPECT_FLOAT_EQ(mManager->GetMapControllerTab(), 0.75f);
    EXPECT_FLOAT_EQ(tab.GetValue().GetFloat(), 0.75f);
    streamer.InitValue(1.0f);
    mManager->StopUrlAudioStreamer();
    EXPECT_FLOAT_EQ(streamer.GetValue().GetFloat(), 0.0f);
    mManager->SetBrowsingParamValue(0.4f);
    EXPECT_FLOAT_EQ(mode.GetValue().GetFloat(), 0.4f);
    mManager->SelectBrowsingParamItem(2.7f);
    EXPECT_FLOAT_EQ(display.GetValue().GetFloat(), 0.5f);
}

TEST_F(PluginPresetManagerTest, ANonMappableParameterOfASingleContainerTurnsItIntoAMulti)
{
    FileTestInstrument(60, {TestParam{"Mappable", false}, TestParam{"Plain", false}});
    auto& descriptors = InstrumentParamDescArray::GetInstance()->At(60).mVstParamDescriptors;
    descriptors[0].mMappingFlags.set(MappingFlag::kMappable);
    descriptors[1].mMappingFlags.reset();
    JuceVelbrinLib::PresetData preset(MakeId("Container", "Bank", 60, 0));
    preset.mSlots = {MakeId("A", "Bank", 48), MakeId("B", "Bank", 48)};
    mManager->GetCurrentPreset() = preset;
    mManager->SelectSlot(0, 1, 0);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 0);
    mManager->SelectSlot(1, 1, 0);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 1);
}

TEST_F(PluginPresetManagerTest, RemovingASlotNeedsANamedPreset)
{
    JuceVelbrinLib::PresetData preset(MakeId("", "Bank", 60, 1));
    preset.mSlots = {MakeId("A", "Bank", 48), MakeId("B", "Bank", 48)};
    preset.mParameters["_Slot2_Cutoff"] = 0.5f;
    mManager->GetCurrentPreset() = preset;
    mManager->RemoveSlotFromCurrentPreset(2);
    EXPECT_EQ(mManager->GetCurrentPreset().mSlots[1].mName, "B");
    mManager->GetCurrentPreset().mId.mName = "Multi";
    mManager->RemoveSlotFromCurrentPreset(2);
    EXPECT_EQ(mManager->GetCurrentPreset().mSlots[1].mName, "");
    EXPECT_EQ(mManager->GetCurrentPreset().mParameters.count("_Slot2_Cutoff"), 0u);
}

} // namespace
} // namespace Velbrin::Testing
