// The plug-in state: the preset record's text archive written by getState, found and
// read back by setState (also inside VST 2 chunks and behind leading bytes), applied on
// the message thread with its reserved keys; and the default presets of a configuration.
#include "ControllerFakes.h"
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/DefaultPresets.h"
#include "wrapperlib/src/VST3/ReservedStateKeys.h"
#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/VST3/Vst2StateChunk.h"

#include "wrapperlib/src/Params/PresetManager.h"

#include "jucevelbrinlib/src/Preset/PresetFiles.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserSelection.h"

#include "public.sdk/source/common/memorystream.h"

#include <fstream>
#include <thread>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;
using Velbrin::JuceVelbrinLib::PresetData;
namespace fs = std::filesystem;

namespace {

std::string Bytes(MemoryStream& stream)
{
    return std::string(stream.getData(), static_cast<std::size_t>(stream.getSize()));
}

class PluginStateTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        mParam = FindHostParam([](const ParamDescriptor& d) {
            return d.GetNbItems() == 0 && d.mFlags.test(ParamFlag::kSavedInState) &&
                   d.mFlags.test(ParamFlag::kSavedInPreset);
        });
        ASSERT_NE(mParam, kNoParamId);
    }

    std::string SaveState()
    {
        MemoryStream stream;
        EXPECT_EQ(C().getState(&stream), kResultOk);
        return Bytes(stream);
    }
    tresult LoadState(const std::string& bytes)
    {
        std::string copy = bytes;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        return C().setState(&stream);
    }
    Velbrin::JuceVelbrinLib::IPresetBrowserSelection& Browser()
    {
        return dynamic_cast<Velbrin::JuceVelbrinLib::IPresetBrowserSelection&>(
            C().GetPresetManagerObject()->GetPresetBrowserController());
    }

    std::uint32_t mParam = kNoParamId;
};

} // namespace

TEST_F(PluginStateTest, TheStateIsTheArchiveOfOnePresetRecord)
{
    C().SetParamValue(12, mParam, ParamValue(0.375f));
    const std::string bytes = SaveState();
    EXPECT_EQ(bytes.rfind("22 serialization::archive 10 ", 0), 0u);
    PresetData record;
    StateStream::ParseArchiveText(bytes, record);
    // An identity without names is written with "STATE" for both.
    EXPECT_EQ(record.mId.mName, "STATE");
    EXPECT_EQ(record.mId.mPack, "STATE");
    const std::string& name = QuarvelDescriptors().mVstParamDescriptors[mParam].mName;
    ASSERT_EQ(record.mParameters.count(name), 1u);
    EXPECT_FLOAT_EQ(record.mParameters.at(name), 0.375f);
    EXPECT_EQ(record.mStringParameters.at(ReservedStateKeys::kModified), "1");
    EXPECT_EQ(record.mStringParameters.count(ReservedStateKeys::kLiked), 0u);
}

TEST_F(PluginStateTest, SaveRestoreAndSaveAgainGiveTheSameBytes)
{
    C().SetParamValue(12, mParam, ParamValue(0.375f));
    const std::string saved = SaveState();
    C().SetParamValue(12, mParam, ParamValue(0.875f));
    ASSERT_EQ(LoadState(saved), kResultOk);
    EXPECT_TRUE(C().IsStateReceived());
    EXPECT_FLOAT_EQ(Value(mParam), 0.375f);
    EXPECT_TRUE(C().GetPresetManagerObject()->IsModified()) << "the saved modified mark comes back";
    EXPECT_EQ(SaveState(), saved);
    const auto restarts = HostCalls("restartComponent");
    ASSERT_FALSE(restarts.empty());
    EXPECT_NE(restarts.back().flags & Vst::kParamValuesChanged, 0);
}

TEST_F(PluginStateTest, NullAndEmptyStreamsChangeNothing)
{
    EXPECT_EQ(C().setState(nullptr), kResultOk);
    EXPECT_EQ(LoadState(""), kResultOk);
    EXPECT_FALSE(C().IsStateReceived());
    PresetData out;
    EXPECT_EQ(C().readState(nullptr, out), kInvalidArgument);
}

TEST_F(PluginStateTest, TheArchiveIsFoundBehindLeadingBytes)
{
    C().SetParamValue(12, mParam, ParamValue(0.25f));
    const std::string saved = SaveState();
    C().SetParamValue(12, mParam, ParamValue(0.75f));
    ASSERT_EQ(LoadState("some header bytes " + saved), kResultOk);
    EXPECT_FLOAT_EQ(Value(mParam), 0.25f);

    // Two signatures: the second one is the state.
    C().SetParamValue(12, mParam, ParamValue(0.75f));
    ASSERT_EQ(LoadState("x 22 serialization::archive but no record here\n" + saved), kResultOk);
    EXPECT_FLOAT_EQ(Value(mParam), 0.25f);
}

TEST_F(PluginStateTest, Vst2ChunksCarryTheArchive)
{
    C().SetParamValue(12, mParam, ParamValue(0.625f));
    const std::string saved = SaveState();
    C().SetParamValue(12, mParam, ParamValue(0.125f));
    ASSERT_EQ(LoadState(WriteVst2ChunkState(saved, 0x51756172, 3110)), kResultOk);
    EXPECT_FLOAT_EQ(Value(mParam), 0.625f);
    EXPECT_EQ(LoadState(WriteVst2ChunkState("", 0x51756172, 3110)), kResultFalse);
}

TEST_F(PluginStateTest, AStateThatDoesNotParseLeavesTheCurrentOneAlone)
{
    C().SetParamValue(12, mParam, ParamValue(0.25f));
    const std::string saved = SaveState();
    ASSERT_EQ(LoadState(saved), kResultOk);
    const PresetData before = C().GetControllerState();
    C().SetParamValue(12, mParam, ParamValue(0.5f));

    const std::string cut = saved.substr(0, saved.size() / 2);
    EXPECT_EQ(LoadState(cut), kResultFalse);
    EXPECT_EQ(LoadState("not a state of this plug-in"), kResultFalse);
    EXPECT_TRUE(C().GetControllerState() == before);
    EXPECT_FLOAT_EQ(Value(mParam), 0.5f);
}

TEST_F(PluginStateTest, AStateFromAnotherThreadIsAppliedOnTheMessageThread)
{
    C().SetParamValue(12, mParam, ParamValue(0.25f));
    const std::string saved = SaveState();
    C().SetParamValue(12, mParam, ParamValue(0.5f));
    std::thread host([&] { EXPECT_EQ(LoadState(saved), kResultOk); });
    host.join();
    EXPECT_FLOAT_EQ(Value(mParam), 0.5f) << "read, not yet applied";
    PumpMessages();
    EXPECT_FLOAT_EQ(Value(mParam), 0.25f);
}

TEST_F(PluginStateTest, ReservedKeysCarryTheBrowsersView)
{
    Browser().SetViewMode(Velbrin::JuceVelbrinLib::IPresetBrowserSelection::kLikedSounds, true);
    C().GetPresetManagerObject()->GetCurrentPreset().mId.mIsFavorite = true;
    const std::string saved = SaveState();
    PresetData record;
    StateStream::ParseArchiveText(saved, record);
    EXPECT_EQ(record.mStringParameters.at(ReservedStateKeys::kLiked), "1");

    Browser().SetViewMode(Velbrin::JuceVelbrinLib::IPresetBrowserSelection::kAllSounds, true);
    ASSERT_EQ(LoadState(saved), kResultOk);
    EXPECT_EQ(Browser().GetViewMode(), Velbrin::JuceVelbrinLib::IPresetBrowserSelection::kLikedSounds);
    EXPECT_TRUE(Browser().IsRestoredView());
}

TEST_F(PluginStateTest, OnlyAModifiedMarkOfOneIsHonoured)
{
    PresetData record;
    StateStream::ParseArchiveText(SaveState(), record);
    record.mStringParameters[ReservedStateKeys::kModified] = "0";
    C().GetPresetManagerObject()->SetModified(false);
    ASSERT_TRUE(C().setStateFromPresetData(record, true));
    EXPECT_FALSE(C().GetPresetManagerObject()->IsModified());
    EXPECT_EQ(record.mStringParameters.count(ReservedStateKeys::kModified), 1u) << "the key stays";

    record.mStringParameters[ReservedStateKeys::kModified] = "1";
    ASSERT_TRUE(C().setStateFromPresetData(record, false));
    EXPECT_FALSE(C().GetPresetManagerObject()->IsModified()) << "not honoured when not asked";
    ASSERT_TRUE(C().setStateFromPresetData(record, true));
    EXPECT_TRUE(C().GetPresetManagerObject()->IsModified());
    EXPECT_EQ(record.mStringParameters.count(ReservedStateKeys::kModified), 0u);
}

TEST_F(PluginStateTest, MidiConfigurationTravelsWithTheState)
{
    auto config = std::make_unique<FakeMidiConfig>();
    FakeMidiConfig& midi = *config;
    C().SetMidiConfigManager(std::move(config));
    auto output = std::make_unique<FakeOutputMidi>();
    FakeOutputMidi& out = *output;
    C().SetOutputMidiManager(std::move(output));

    const std::string saved = SaveState();
    PresetData record;
    StateStream::ParseArchiveText(saved, record);
    EXPECT_EQ(record.mStringParameters.at(ReservedStateKeys::kMidiConfig),
              "<midiconfig name=\"Generic MIDI Controller\"/>");
    ASSERT_EQ(LoadState(saved), kResultOk);
    EXPECT_EQ(midi.mRestored.size(), 1u);

    // Without the key, the controller keyboard's reported name picks the configuration.
    record.mStringParameters.erase(ReservedStateKeys::kMidiConfig);
    const char reported[] = "Borvik 61";
    C().SetParamValue(2, IdOf("MidiControllerName"), ParamValue(reported, sizeof reported));
    ASSERT_EQ(LoadState(StateStream::ArchiveText(record)), kResultOk);
    EXPECT_EQ(midi.mControllerConfigs.back(), "Borvik");
    EXPECT_EQ(out.mSelected.back(), "Borvik");
}

TEST(ReservedStateKeys, ReportedControllerNamesGiveTheirConfiguration)
{
    const struct {
        const char* reported;
        const char* configuration;
    } cases[] = {{"Borvik 25", "Borvik"},       {"Borvik 61", "Borvik"},       {"Borvik 3", "Borvik mk3"},
                 {"Borvik mkII 88", "Borvik mkII"}, {"Pellix MKII", "Pellix mkII"}, {"Pellix", "Pellix"},
                 {"Pellix 3", "Pellix 3"},        {"borvik 61", "borvik 61"},    {"Anything", "Anything"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReservedStateKeys::ControllerConfigurationName(c.reported), c.configuration) << c.reported;
}

// ---- Default presets ---------------------------------------------------------------------

namespace {

class DefaultPresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qv-presets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { fs::remove_all(mFolder); }

    static std::string PresetText(const std::string& name)
    {
        PresetData record;
        record.mId.mName = name;
        record.mId.mPack = "Factory";
        return StateStream::ArchiveText(record);
    }
    void Write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((mFolder / relative).parent_path());
        std::ofstream(mFolder / relative) << text;
    }

    fs::path mFolder;
};

} // namespace

TEST_F(DefaultPresetsTest, FeaturedItemsChooseByConfiguration)
{
    Write("Quarvel Connect/presets.featured.xml",
          "<rootnode><item path=\"Quarvel Connect/Mono/Thin\"/><item path=\"Quarvel Connect/Wide\"/></rootnode>");
    const std::string folder = mFolder.string();
    EXPECT_EQ(FindDefaultPresetPath("Quarvel Connect", folder, kFeaturedPresetsFile, "Mono"),
              "Quarvel Connect/Mono/Thin");
    EXPECT_EQ(FindDefaultPresetPath("Quarvel Connect", folder, kFeaturedPresetsFile, ""), "Quarvel Connect/Mono/Thin");
    EXPECT_EQ(FindDefaultPresetPath("Quarvel Connect", folder, kFeaturedPresetsFile, "Stereo"), "");
    EXPECT_EQ(FindDefaultPresetPath("", folder, kFeaturedPresetsFile, "Mono"), "");

    // Without a matching item: the first visible file of the configuration's factory folder.
    Write("Quarvel Connect/Factory/Stereo/.hidden", "x");
    Write("Quarvel Connect/Factory/Stereo/b", "x");
    Write("Quarvel Connect/Factory/Stereo/Broad", PresetText("Broad"));
    EXPECT_EQ(FindDefaultPresetPath("Quarvel Connect", folder, kFeaturedPresetsFile, "Stereo"),
              "Quarvel Connect/Factory/Stereo/Broad");

    Write("Quarvel Connect/presets.featured.xml", "<rootnode><item/></rootnode>");
    EXPECT_ANY_THROW(FindDefaultPresetPath("Quarvel Connect", folder, kFeaturedPresetsFile, "Stereo"));
}

TEST_F(DefaultPresetsTest, ReadingResolvesRelativePathsAndKeepsTheRecordOnFailure)
{
    Write("Quarvel Connect/Factory/Stereo/Broad", PresetText("Broad"));
    Write("Quarvel Connect/Factory/Stereo/Broken", PresetText("Broken").substr(0, 40));
    PresetData record;
    ASSERT_TRUE(LoadDefaultPresetFile("Quarvel Connect/Factory/Stereo/Broad", mFolder.string(), record));
    EXPECT_EQ(record.mId.mName, "Broad");
    EXPECT_FALSE(LoadDefaultPresetFile("Quarvel Connect/Factory/Stereo/Broken", mFolder.string(), record));
    EXPECT_EQ(record.mId.mName, "Broad") << "a failed read leaves the record as it was";
    EXPECT_FALSE(LoadDefaultPresetFile("Quarvel Connect/missing", mFolder.string(), record));
    EXPECT_FALSE(LoadDefaultPresetFile("", mFolder.string(), record));
}

TEST_F(PluginStateTest, MonoStereoMessagesLoadTheDefaultPresetOfTheConfiguration)
{
    const fs::path presets = Velbrin::JuceVelbrinLib::GetPresetsFolder();
    const std::string name = QuarvelDescriptors().mVstParamDescriptors[mParam].mName;
    PresetData stereo;
    stereo.mId.mName = "Broad";
    stereo.mId.mPack = "Factory";
    stereo.mId.mInstrumentId = kMainInstrumentKey;
    stereo.mParameters[name] = 0.125f;
    fs::create_directories(presets / "Quarvel Connect/Factory/Stereo");
    std::ofstream(presets / "Quarvel Connect/Factory/Stereo/Broad") << StateStream::ArchiveText(stereo);

    LogCapture log("preset warning\n");
    using Listener = BaseControllerMessageListener;
    C().PostControllerMessage(Listener::kLoadMonoStereoDefaultPreset, 2, 0.25f);
    EXPECT_TRUE(log.Contains("Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController"));
    C().PostControllerMessage(Listener::kLoadMonoStereoDefaultPreset, 2, 0.0f);
    EXPECT_EQ(log.Count("Unknown value sent"), 2u) << "0.0 only under host family 10";
    EXPECT_NE(Value(mParam), 0.125f);

    // 0.5: no "MonoToStereo" preset, the "Stereo" one is taken.
    C().PostControllerMessage(Listener::kLoadMonoStereoDefaultPreset, 2, 0.5f);
    EXPECT_FLOAT_EQ(Value(mParam), 0.125f);

    // Once the host restored a state, a valid request does nothing.
    C().SetParamValue(12, mParam, ParamValue(0.5f));
    ASSERT_EQ(LoadState(SaveState()), kResultOk);
    C().PostControllerMessage(Listener::kLoadMonoStereoDefaultPreset, 2, 1.0f);
    EXPECT_FLOAT_EQ(Value(mParam), 0.5f);
    EXPECT_EQ(log.Count("Unknown value sent"), 2u);
    fs::remove_all(presets / "Quarvel Connect");
}
