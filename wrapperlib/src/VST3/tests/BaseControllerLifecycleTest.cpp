// The controller's construction, start-up and shut-down over the Quarvel's description.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/AccessibilityState.h"
#include "wrapperlib/src/VST3/ControllerFileNames.h"
#include "wrapperlib/src/VST3/JuceGuiShare.h"

#include "wrapperlib/src/Params/PresetManager.h"

#include "basictools/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(ControllerTest, InitializeCreatesEveryParameterOfTheDescription)
{
    const InstrumentParamDesc& descriptors = QuarvelDescriptors();
    EXPECT_GT(descriptors.mVstParamDescriptors.size() + descriptors.mInternalParamDescriptors.size(), 1200u + 2080u);
    EXPECT_EQ(C().getParameterCount(), static_cast<int32>(descriptors.mVstParamDescriptors.size()));
    EXPECT_EQ(C().GetSlot(0).mInternalParameters.size(), descriptors.mInternalParamDescriptors.size());
    EXPECT_EQ(C().GetSlotInstrumentKey(0, kLiveBank), kMainInstrumentKey);
    EXPECT_EQ(C().GetSlotInstrumentKey(1, kLiveBank), kNoInstrumentKey);
    EXPECT_FALSE(C().GetResourcesVersion().empty());
    EXPECT_TRUE(C().IsInitialized());
    EXPECT_FALSE(C().IsTerminating());
    EXPECT_EQ(C().GetHostApplicationName(), "Test Host");

    // Every host-visible parameter starts at its description's default.
    Vst::ParameterInfo info{};
    ASSERT_EQ(C().getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, 0u);
    EXPECT_FLOAT_EQ(static_cast<float>(info.defaultNormalizedValue), descriptors.mVstParamDescriptors[0].GetDefaultFloat());

    // The reserved tables name the built-in parameters by kind.
    EXPECT_EQ(C().GetReservedInternalId(ReservedParams::kMidiChannel), IdOf("MIDI Channel"));
    EXPECT_EQ(C().GetReservedVstId(ReservedParams::kProgramChange0), IdOf("VST_ProgramChange_0"));
    ASSERT_TRUE(C().GetOptionalHelperId(ReservedParams::kVst3CtrlAllSoundsOff));
    EXPECT_EQ(*C().GetOptionalHelperId(ReservedParams::kVst3CtrlAllSoundsOff), IdOf("VST3_CtrlAllSoundsOff"));
    EXPECT_EQ(C().GetReservedExtraId(ReservedParams::kKeyboardNote1), IdOf("KeyboardNote1"));
}

TEST_F(ControllerTest, DescriptionFilesAreComposedFromTheModulesName)
{
    // This program's own name stands for the module: the description was installed under it.
    const std::string product = Velbrin::CSingleton<Velbrin::Resources>::GetInstance()->GetProductName();
    EXPECT_EQ(std::filesystem::path(C().GetParamXML()).filename(), product + ".xml");
    EXPECT_TRUE(C().GetActionsXML().empty());
    EXPECT_TRUE(C().GetGUIXML().empty());
    EXPECT_TRUE(C().GetControllerMapXML().empty());

    // Letter case does not matter: an upper-cased base name finds the same files.
    std::string upper = "/SOMEWHERE/" + product + ".VST3";
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const ControllerFileNames names = ControllerFileNames::Compose(upper);
    EXPECT_EQ(names.mParamXML, C().GetParamXML());
}

TEST_F(ControllerTest, ControllerMapsAreFoundBesideTheDescription)
{
    const std::filesystem::path folder = std::filesystem::path(C().GetParamXML()).parent_path() / "controllers";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "controllers-common.prefmidi.xml") << "<rootnode/>";
    const std::string product = Velbrin::CSingleton<Velbrin::Resources>::GetInstance()->GetProductName();
    EXPECT_EQ(ControllerFileNames::Compose(product).mControllerMapXML, (folder / "controllers-common.prefmidi.xml").string());
    std::ofstream(folder / "controllers.prefmidi.xml") << "<rootnode/>";
    EXPECT_EQ(ControllerFileNames::Compose(product).mControllerMapXML, (folder / "controllers.prefmidi.xml").string());
    std::filesystem::remove_all(folder);
}

TEST_F(ControllerTest, SecondInitializeIsANoOpAndTerminateAllowsAFreshStart)
{
    const std::uint32_t id = FindHostParam([](const ParamDescriptor& d) { return d.GetNbItems() == 0; });
    ASSERT_EQ(C().setParamNormalized(id, 0.25), kResultOk);
    Velbrin::QvHost::HostApplicationContext& other = OtherHost(u"Other Host");
    EXPECT_EQ(C().initialize(&other), kResultOk);
    EXPECT_EQ(C().GetHostApplicationName(), "Test Host");
    EXPECT_FLOAT_EQ(Value(id), 0.25f);

    EXPECT_EQ(C().terminate(), kResultOk);
    EXPECT_FALSE(C().IsInitialized());
    EXPECT_TRUE(C().IsTerminating());
    EXPECT_EQ(C().getParameterCount(), 0);
    EXPECT_EQ(C().GetSlotInstrumentKey(0, kLiveBank), kNoInstrumentKey);

    ASSERT_EQ(C().initialize(&other), kResultOk);
    EXPECT_EQ(C().GetHostApplicationName(), "Other Host");
    EXPECT_FLOAT_EQ(Value(id), QuarvelDescriptors().mVstParamDescriptors[id].GetDefaultFloat());
}

TEST_F(ControllerTest, AWrappedHostRunsTheWholeStartAgain)
{
    ASSERT_EQ(C().terminate(), kResultOk);
    Velbrin::QvHost::HostApplicationContext& wrapper = OtherHost(u"VST2 Wrapper");
    ASSERT_EQ(C().initialize(&wrapper), kResultOk);
    EXPECT_TRUE(C().IsVST2Wrapper());
    EXPECT_FALSE(C().IsNotWrapped());
    // The whole start runs again, without doubling the buses, units or GUI shares.
    const int32 units = C().getUnitCount();
    EXPECT_EQ(C().initialize(&wrapper), kResultOk);
    EXPECT_EQ(C().getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(C().getBusCount(Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ(C().getUnitCount(), units);
    EXPECT_EQ(JuceGuiShare::GetHolderCount(), 1u);
}

TEST(BaseControllerStartUp, JuceGuiSharesAreCountedAndLogged)
{
    LogCapture log("gui notice\n");
    Velbrin::QvHost::HostApplicationContext host;
    IPtr<BaseController> first = owned(new BaseController());
    IPtr<BaseController> second = owned(new BaseController());
    ASSERT_EQ(first->initialize(&host), kResultOk);
    EXPECT_TRUE(log.Contains("JUCE INITIALIZE GUI"));
    ASSERT_EQ(second->initialize(&host), kResultOk);
    EXPECT_TRUE(log.Contains("JUCE already initialized, 1 running."));
    EXPECT_EQ(JuceGuiShare::GetHolderCount(), 2u);
    first->terminate();
    EXPECT_TRUE(log.Contains("JUCE shutdowned asked, still 1 running."));
    second->terminate();
    EXPECT_TRUE(log.Contains("JUCE SHUTDOWN GUI 0 instance"));
    EXPECT_EQ(JuceGuiShare::GetHolderCount(), 0u);
}

TEST(BaseControllerStartUp, WithoutItsDescriptionInitializeFails)
{
    Velbrin::QvHost::HostApplicationContext host;
    IPtr<BaseController> controller = owned(new BaseController());
    controller->ComposeFileNames("/nowhere/NO_SUCH_PRODUCT.so");
    EXPECT_TRUE(controller->GetParamXML().empty());
    EXPECT_EQ(controller->initialize(&host), kResultFalse);
    EXPECT_FALSE(controller->IsInitialized());
    // terminate copes with what a failed start left.
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(BaseControllerStartUp, HostFamiliesOfTheHostTypes)
{
    const struct {
        std::int32_t type;
        std::int32_t family;
    } cases[] = {{0, 0},   {1, 1},  {4, 1},  {5, 0},  {7, 2},   {15, 3}, {22, 4}, {27, 4}, {28, 0},
                 {11, 5},  {12, 5}, {38, 6}, {13, 7}, {18, 8},  {16, 9}, {21, 10}, {47, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BaseController::HostFamilyOf(c.type), c.family) << c.type;
}

TEST_F(ControllerTest, AccessibilityStateIsWrittenWhenThereIsNone)
{
    // The start-up wrote the file from the parameter (off by default).
    const std::string path = AccessibilityStateFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(ReadText(path), "0");
    // A change of the parameter keeps the file.
    ASSERT_TRUE(C().SetParamValue(2, IdOf("EnableAccessibility"), ParamValue(1.0f)));
    EXPECT_EQ(ReadText(path), "1");
    EXPECT_TRUE(IsAccessibilityEnabled());

    // The next start takes the file's value into the parameter.
    C().terminate();
    ASSERT_EQ(C().initialize(&mHost), kResultOk);
    EXPECT_FLOAT_EQ(Value(IdOf("EnableAccessibility")), 1.0f);
    C().SetParamValue(2, IdOf("EnableAccessibility"), ParamValue(0.0f));
}

TEST_F(ControllerTest, TakeProcessCalledClearsTheMark)
{
    EXPECT_FALSE(C().TakeProcessCalled());
    Vst::ProcessData data{};
    C().process(data);
    EXPECT_TRUE(C().TakeProcessCalled());
    EXPECT_FALSE(C().TakeProcessCalled());
}

TEST_F(ControllerTest, SessionDataReachesThePresetManager)
{
    auto* manager = C().GetPresetManagerObject();
    ASSERT_NE(manager, nullptr);
    const nlohmann::json& session = manager->GetSessionData()["session_data"];
    EXPECT_EQ(session["AppName"], "Quarvel Connect");
    EXPECT_EQ(session["Version_Id"], "3.1.1.1188");
    EXPECT_EQ(session["wrapper"], "Test Host");
    EXPECT_EQ(session["is_64"], true);
    EXPECT_TRUE(session.contains("host"));
    EXPECT_TRUE(session.contains("Controller"));
}

TEST_F(ControllerTest, PreferenceParametersAreSavedInTheUsersFolderAndComeBack)
{
    const std::uint32_t channel = IdOf("MIDI Channel");
    ASSERT_TRUE(C().SetParamValue(2, channel, ParamValue(0.5f)));
    // The preference file lives in the user's configuration folder, not with the resources.
    const std::string file = C().GetSlot(0).mPreferences.GetFilePath();
    EXPECT_EQ(file.rfind(std::getenv("XDG_CONFIG_HOME"), 0), 0u) << file;
    EXPECT_TRUE(std::filesystem::exists(file));

    C().terminate();
    ASSERT_EQ(C().initialize(&mHost), kResultOk);
    EXPECT_FLOAT_EQ(Value(channel), 0.5f);
    C().SetParamValue(2, channel, ParamValue(0.0f));
}
