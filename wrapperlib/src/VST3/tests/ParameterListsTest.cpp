// The controller's parameter lists: ids over slots and banks, lookups, reserved kinds,
// listener registration and the parameter exports.
#include "ControllerTestSupport.h"

#include "basictools/platform/KnownFolders.h"

#include <fstream>
#include <stdexcept>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class ParameterListsTest : public ControllerTest {
protected:
    // Gives slot 2 (live bank) the Quarvel's instrument, as a preset's part would.
    void LoadSlot2()
    {
        ASSERT_TRUE(C().CreateSlotParameters(C().GetSlotContext(2, kLiveBank), C().GetReservedTable(kLiveBank),
                                             kMainInstrumentKey));
    }
};

} // namespace

TEST_F(ParameterListsTest, IdsNameSlotsAndPositions)
{
    LoadSlot2();
    // The sixth internal parameter of slot 2, and the first host-visible one of slot 1 (none yet).
    const std::uint32_t internal = 0x80000000u + 2'000'005u;
    ParamInterface* param = C().GetParamInterfaceOrNull(internal);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetId(), internal);
    EXPECT_EQ(param->GetName(), QuarvelDescriptors().mInternalParamDescriptors[5].mDisplayName);
    EXPECT_EQ(C().GetParamInterfaceOrNull(1'000'000u), nullptr);
    ASSERT_NE(C().GetParamInterfaceOrNull(2'000'000u), nullptr);
    // Only slot 0's host-visible parameters are the host's.
    EXPECT_EQ(C().getParameterCount(), static_cast<int32>(QuarvelDescriptors().mVstParamDescriptors.size()));
}

TEST_F(ParameterListsTest, LookupsThatMayMissAnswerEmpty)
{
    EXPECT_FLOAT_EQ(C().GetParamFloat(kNoParamId), -1.0f);
    EXPECT_FLOAT_EQ(C().GetParamFloat(IdOf("MidiControllerName")), -1.0f) << "a data parameter";
    EXPECT_FLOAT_EQ(C().GetParamFloat(3'500'000u), -1.0f) << "no such slot";
    EXPECT_FALSE(C().GetParamData(IdOf("MIDI Channel")));
    const auto data = C().GetParamData(IdOf("ParamIdMidiAssignmentChanged"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->second, 24u);
    bool isList = false;
    std::size_t items = 0;
    std::string name;
    EXPECT_FALSE(C().GetVstParamInfo(IdOf("MIDI Channel"), isList, items, name));
    const std::uint32_t list = FindHostParam([](const ParamDescriptor& d) { return d.GetNbItems() == 2; });
    ASSERT_TRUE(C().GetVstParamInfo(list, isList, items, name));
    EXPECT_TRUE(isList);
    EXPECT_EQ(items, 2u);
    EXPECT_EQ(name, QuarvelDescriptors().mVstParamDescriptors[list].mDisplayName);
}

TEST_F(ParameterListsTest, LookupsThatMustFindThrowWithTheirTexts)
{
    LogCapture log("internal error\n");
    try {
        C().GetParamInterface(kNoParamId);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ParamInterface 4294967295 not found");
    }
    EXPECT_TRUE(log.Contains("paraminterface is null "));
    EXPECT_TRUE(log.Contains("[LOG] ## InternalParamIds::IsInternalParam(inParamId) = 1"));
    EXPECT_THROW(C().GetParamInterface(0x80000000u + 999'999u), std::out_of_range);
    EXPECT_TRUE(log.Contains("Param not found (wrong id) "));

    // Slot 1 holds nothing: its reserved kinds are absent and name themselves.
    EXPECT_FALSE(C().HasReservedInternal(ReservedParams::kMidiChannel, 1));
    try {
        C().GetReservedInternal(ReservedParams::kMidiChannel, 1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ParamInterface for reserved internal MIDI Channel not found");
    }
    try {
        C().GetReservedVst(ReservedParams::kBrowsePreset, 1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ParamInterface for reserved vst Browse Preset not found");
    }
    EXPECT_EQ(C().GetReservedExtra(ReservedParams::kPresetLoading, 1), nullptr);
    EXPECT_FALSE(C().HasReservedVst(99, 0));
    EXPECT_TRUE(C().HasReservedInternal(ReservedParams::kMidiChannel, 0));
    EXPECT_EQ(C().GetReservedInternal(ReservedParams::kMidiChannel, 0).GetId(), IdOf("MIDI Channel"));
}

TEST_F(ParameterListsTest, CreatingTheSameInstrumentAgainChangesNothingAndKeyZeroEmpties)
{
    LoadSlot2();
    SlotData& slot = C().GetSlot(2);
    const InternalParam* first = slot.mInternalParameters.front().get();
    LoadSlot2();
    EXPECT_EQ(slot.mInternalParameters.front().get(), first);

    RecordingListener listener;
    C().RegisterController(2'000'000u, &listener);
    ASSERT_TRUE(C().CreateSlotParameters(C().GetSlotContext(2, kLiveBank), C().GetReservedTable(kLiveBank), 0));
    EXPECT_EQ(slot.mInstrumentKey, 0);
    EXPECT_TRUE(slot.mInternalParameters.empty());
    EXPECT_TRUE(slot.mVstParameters.empty());
    EXPECT_FALSE(C().HasReservedInternal(ReservedParams::kMidiChannel, 2));
    // Slots 1 and 2 drop their listeners with their parameters.
    EXPECT_EQ(listener.GetRegisteredNotifier(2'000'000u), nullptr);
}

TEST_F(ParameterListsTest, ListenersHearTheirIdsUntilTheyLeave)
{
    const std::uint32_t id = FindHostParam([](const ParamDescriptor& d) { return d.GetNbItems() == 0; });
    RecordingListener listener;
    ParamInterface& param = C().RegisterController(id, &listener);
    EXPECT_EQ(param.GetId(), id);
    C().SetParamValue(12, id, ParamValue(0.4f));
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, 12);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue.GetFloat(), 0.4f);

    const std::uint32_t other = id + 1;
    C().ChangeRegisteredController(&listener, id, other);
    C().SetParamValue(12, id, ParamValue(0.5f));
    C().SetParamValue(12, other, ParamValue(0.5f));
    ASSERT_EQ(listener.mHeard.size(), 2u);
    EXPECT_EQ(listener.mHeard[1].mId, other);
    C().UnregisterController(other, &listener);
    C().SetParamValue(12, other, ParamValue(0.6f));
    EXPECT_EQ(listener.mHeard.size(), 2u);

    // Each binding receives a change source of its own, from 12 upward.
    const int first = C().AddListenerWithSource(id, &listener);
    EXPECT_GE(first, 12);
    EXPECT_EQ(C().AddListenerWithSource(kNoParamId, &listener), first + 1);
}

TEST_F(ParameterListsTest, ReservedListenersRegisterByKind)
{
    RecordingListener listener;
    EXPECT_TRUE(C().RegisterReservedInternal(ReservedParams::kMidiChannel, 0, &listener));
    EXPECT_FALSE(C().RegisterReservedInternal(ReservedParams::kMidiChannel, 1, &listener));
    C().SetParamValue(2, IdOf("MIDI Channel"), ParamValue(1.0f));
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_TRUE(C().UnregisterReservedInternal(ReservedParams::kMidiChannel, 0, &listener));
    C().SetParamValue(2, IdOf("MIDI Channel"), ParamValue(0.0f));
    EXPECT_EQ(listener.mHeard.size(), 1u);
}

TEST_F(ParameterListsTest, DescriptorFlagsByName)
{
    float value = -2.0f;
    EXPECT_TRUE(C().HasParam(0, "MIDI Channel"));
    EXPECT_FALSE(C().HasParam(0, "No Such Parameter"));
    EXPECT_FALSE(C().HasParam(1, "MIDI Channel"));
    EXPECT_TRUE(C().IsParamSavedInState("MIDI Channel", value, 0));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(C().IsParamSavedInPreset("MIDI Channel", value, 0));
    EXPECT_FALSE(C().IsParamSavedInPreset("No Such Parameter", value, 0));
    EXPECT_FALSE(C().IsParamResetOnLoad("No Such Parameter", 0));
}

TEST_F(ParameterListsTest, ParameterNamesFileForASlot)
{
    EXPECT_FALSE(C().ExportParamNames("", 3));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qv-names.xml";
    ASSERT_TRUE(C().ExportParamNames(file.string(), 0));
    const std::string text = ReadText(file);
    EXPECT_EQ(text.rfind("<rootnode>\n<vst>\n", 0), 0u);
    EXPECT_EQ(text.find("MIDI CC helper"), std::string::npos);
    EXPECT_NE(text.find("<param name=\"MIDI Channel\""), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "</rootnode>\n\n");
    std::filesystem::remove(file);

    // Without a path the file lands on the Desktop, named after the instrument.
    std::string desktop;
    ASSERT_TRUE(Velbrin::GetKnownFolderPath(Velbrin::KnownFolder::Desktop, desktop));
    std::filesystem::create_directories(desktop);
    ASSERT_TRUE(C().ExportParamNames("", 0));
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(desktop))
        found = found || entry.path().filename().string().ends_with("_ParamNames.xml");
    EXPECT_TRUE(found);
}

TEST_F(ParameterListsTest, ParameterDumpUsesTheSlotsOwnIds)
{
    LoadSlot2();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qv-param.txt";
    ASSERT_TRUE(C().DumpParameters(file.string(), 2, false));
    const std::string text = ReadText(file);
    std::filesystem::remove(file);
    // The internal parameter of index 3 of slot 2: 0x80000000 + 2,000,003 as a signed number.
    const std::string internalId = std::to_string(static_cast<std::int32_t>(0x80000000u + 2'000'003u));
    EXPECT_NE(text.find(" - Id:" + internalId), std::string::npos);
    EXPECT_NE(text.find(" - Id:2000000 "), std::string::npos);
    EXPECT_EQ(text.find("MIDI CC helper "), std::string::npos);
    ASSERT_TRUE(C().DumpParameters(file.string(), 2, true));
    EXPECT_NE(ReadText(file).find("MIDI CC helper "), std::string::npos);
    std::filesystem::remove(file);
    EXPECT_FALSE(C().DumpParameters(file.string(), 3, true));
}
