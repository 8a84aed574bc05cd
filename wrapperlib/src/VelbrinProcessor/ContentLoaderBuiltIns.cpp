// The parameters every description gets from the loader itself: program changes,
// controller-keyboard controls, MPE inputs, the MIDI-CC helpers and the internal state
// parameters; and the check of the parameters a description must define.
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/ParamIds.h"

#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <initializer_list>

namespace Velbrin::WrapperLib {

namespace {

// Flag letters of the built-in tables.
constexpr std::size_t S = ParamFlag::kSavedInState;
constexpr std::size_t P = ParamFlag::kSavedInPreset;
constexpr std::size_t F = ParamFlag::kSavedInPrefFile;
constexpr std::size_t N = ParamFlag::kNotSetModified;
constexpr std::size_t I = ParamFlag::kIgnoreOnLoad;
constexpr std::size_t M = ParamFlag::kMidiAssignable;

ParamDescriptor Builtin(const std::string& name, std::initializer_list<std::size_t> flags)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mFlags.reset();
    for (const std::size_t flag : flags)
        descriptor.mFlags.set(flag);
    return descriptor;
}

void NotTransmitted(ParamDescriptor& descriptor)
{
    descriptor.mTransmission = Transmission::kNotTransmitted;
}

// A new item list of the instrument with these texts (and values when given).
void SetItems(ParamDescriptor& descriptor, InstrumentParamDesc& owner, std::vector<std::string> texts,
              std::vector<std::int32_t> values = {})
{
    ItemList& list = descriptor.CreateItemList(owner);
    list.mTexts = std::move(texts);
    list.mProcessorValues = std::move(values);
    descriptor.mIsDiscrete = true;
}

std::vector<std::string> Numbered(int first, int last)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(last - first + 1));
    for (int n = first; n <= last; ++n)
        texts.push_back(std::to_string(n));
    return texts;
}

// "None" (value 0), then "1" to "count" (values 1 to count).
void SetVoiceLimitItems(ParamDescriptor& descriptor, InstrumentParamDesc& owner, int count)
{
    std::vector<std::string> texts = Numbered(1, count);
    texts.insert(texts.begin(), "None");
    std::vector<std::int32_t> values(texts.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>(i);
    SetItems(descriptor, owner, std::move(texts), std::move(values));
}

void SetData(ParamDescriptor& descriptor, std::size_t size, std::uint8_t fill = 0)
{
    const std::vector<std::uint8_t> data(size, fill);
    descriptor.mDefaultValue.SetData(data.data(), data.size());
}

const std::vector<std::string>& HostTypeNames()
{
    static const std::vector<std::string> names = {
        "Unknown Host", "Ableton Live 6", "Ableton Live 7", "Ableton Live 8", "Ableton Live", "Adobe Audition",
        "Adobe Premiere", "Apple Logic", "Ardour", "Standalone Velbrin", "Bitwig Studio", "Cakewalk Sonar 8",
        "Cakewalk Sonar", "ProTools", "DigitalPerformer", "FruityLoops", "Garage Band", "Magix Samplitude",
        "Main Stage", "Pyramix", "Muse Receptor", "Reaper", "Steinberg Cubase 4", "Steinberg Cubase 5",
        "Steinberg Cubase 5 Bridged", "Steinberg Cubase 6", "Steinberg Cubase 7", "Steinberg Cubase",
        "Steinberg Nuendo 3", "Steinberg Nuendo 4", "Steinberg Nuendo 5", "Steinberg Nuendo", "Steinberg Wavelab 5",
        "Steinberg Wavelab 6", "Steinberg Wavelab 7", "Steinberg Wavelab 8", "Steinberg Wavelab", "Steinberg TestHost",
        "Studio One", "Tracktion 3", "Tracktion", "WaveBurner", "VBVSTScanner", "Mixbus", "Reason",
        "Komplete Kontrol", "Maschine", "Waveform"};
    return names;
}

// Finds the named, 128-member family ("KeyboardNote1" ... "KeyboardNote128") in its list.
bool CheckNumberedFamily(const InstrumentParamDesc& descriptors, const std::string& stem, const char* message)
{
    const std::optional<std::int32_t> first = descriptors.FindParamIndexByName(stem + "1");
    if (!first)
        return true;
    const auto id = static_cast<std::uint32_t>(*first);
    const InstrumentParamDesc::DescriptorList& list = InternalParamIds::IsInternalParam(id)
                                                          ? descriptors.mInternalParamDescriptors
                                                          : descriptors.mVstParamDescriptors;
    const std::size_t start = InternalParamIds::GetParamIndex(id);
    for (std::size_t n = 1; n <= 128; ++n) {
        const std::size_t index = start + n - 1;
        if (index >= list.size() || list[index].mName != stem + std::to_string(n)) {
            VELBRIN_LOG_ERROR("description", message);
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t ContentLoader::RequireMainProcessor(const ParametersParsingHelper& helper) const
{
    const ProcessorDescriptor& main = ProcessorDescriptors::GetInstance()->GetDescriptor(helper.mDefaultProcessorInstance);
    if (main.mName.empty())
        VELBRIN_THROW("No main processor !");
    return main.mIndex;
}

ParamDescriptor ContentLoader::MakeProgramChangeDescriptor(ParametersParsingHelper& helper, int index)
{
    ParamDescriptor descriptor = Builtin("VST_ProgramChange_" + std::to_string(index), {I});
    descriptor.mDisplayName = descriptor.mName;
    descriptor.mVstFlags = VstFlag::kIsProgramChange;
    SetItems(descriptor, *helper.mDescriptors, Numbered(0, 127));
    descriptor.mDefaultValue.SetFloat(0.0f);
    NotTransmitted(descriptor);
    return descriptor;
}

bool ContentLoader::AddReservedVstParams(ParametersParsingHelper& helper, bool isMainInstrument)
{
    for (int n = 0; n < 16; ++n)
        helper.InsertDescriptor(MakeProgramChangeDescriptor(helper, n));

    struct Control {
        const char* name;
        const char* displayName; // null: the name
        bool midiAssignable;
    };
    static constexpr Control kControls[] = {
        {"Select Preset Timeout", nullptr, false},
        {"Browse Preset", "Navigate through presets", true},
        {"Validate Preset", "Select Preset", true},
        {"Browse Filter", "Navigate through filters", true},
        {"Validate Filter", "Add/Remove selected filter", true},
        {"Select Multi Filter", nullptr, false},
        {"Clear Filters", nullptr, false},
        {"Active Filter Preset", nullptr, false},
        {"Active Filter Category", nullptr, false},
        {"Browse Back", nullptr, false},
        {"SendValuesToMIDIController", nullptr, false},
        {"Previous Preset", nullptr, true},
        {"Next Preset", nullptr, true},
        {"HW Controller Shift", nullptr, false},
        {"Select BorvikMk2 Filter", nullptr, false},
        {"Oct Minus", nullptr, false},
        {"Oct Plus", nullptr, false},
        {"HardwareSaveControl", "Saves the current preset", true},
        {"HardwareUndoControl", "Undo the last action", true},
        {"HardwareRedoControl", "Redo the last action", true},
        {"HardwareDisplayControl1", nullptr, false},
        {"HardwareDisplayControl2", nullptr, false},
        {"HardwareDisplayControl3", nullptr, false},
        {"HardwareDisplayControl4", nullptr, false},
        {"HardwareDisplayControl5", nullptr, false},
        {"HardwareDisplayControl6", nullptr, false},
        {"HardwareDisplayControl7", nullptr, false},
        {"HardwareDisplayControl8", nullptr, false},
        {"HardwareBackControl", nullptr, false}};
    constexpr std::size_t kFirstControlStartingAtZero = 11; // "Previous Preset" on start at 0
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control& control = kControls[i];
        ParamDescriptor descriptor =
            control.midiAssignable ? Builtin(control.name, {I, M}) : Builtin(control.name, {I});
        descriptor.mDisplayName = control.displayName ? control.displayName : control.name;
        descriptor.mVstFlags = VstFlag::kIsReadOnly;
        descriptor.mDefaultValue.SetFloat(i < kFirstControlStartingAtZero ? 0.5f : 0.0f);
        NotTransmitted(descriptor);
        helper.InsertDescriptor(std::move(descriptor));
    }

    const std::int32_t mainProcessor = RequireMainProcessor(helper);
    InstrumentParamDesc& descriptors = *helper.mDescriptors;
    const auto addMpe = [&](const std::string& name, float minimum, std::int32_t channel, std::int32_t controller) {
        ParamDescriptor descriptor = Builtin(name, {I});
        descriptor.mDisplayName = name;
        descriptor.mProcessorParamName = name;
        descriptor.mProcessorIndex = mainProcessor;
        descriptor.mVstFlags = VstFlag::kMidiCCHelper;
        descriptor.mMapping = MappingTools::PotardRange(minimum, 1.0f, std::string("linear"));
        helper.InsertDescriptor(std::move(descriptor));
        descriptors.AssignChannelMidiCC(name, channel, controller);
    };
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_PitchBend_" + std::to_string(n), -1.0f, n, 129);
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_Aftertouch_" + std::to_string(n), 0.0f, n, 128);
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_Brightness_" + std::to_string(n), 0.0f, n, 74);
    addMpe("MPE_GlobalBrightness", 0.0f, -1, 74);
    descriptors.AssignChannelMidiCC("VST3_PitchBend", -1, 129);
    descriptors.AssignChannelMidiCC("VST3_AfterTouch", -1, 128);

    if (isMainInstrument) {
        helper.SetFirstMIDIHelperIndex();
        for (std::uint32_t channel = 1; channel <= kNbMidiHelperChannels; ++channel) {
            for (std::uint32_t controller = 0; controller < kNbMidiHelperControllers; ++controller) {
                ParamDescriptor descriptor = Builtin(
                    "MIDI CC helper " + std::to_string(controller) + " [" + std::to_string(channel) + "]", {});
                descriptor.mDisplayName = descriptor.mName;
                descriptor.mVstFlags = VstFlag::kMidiCCHelper;
                descriptor.mDefaultValue.SetFloat(-1.0f);
                descriptor.mResetValueNorm = -1.0f;
                NotTransmitted(descriptor);
                helper.InsertDescriptor(std::move(descriptor));
            }
        }
    }
    return true;
}

bool ContentLoader::AddBuiltInInternalParams(ParametersParsingHelper& helper)
{
    const std::int32_t mainProcessor = RequireMainProcessor(helper);
    InstrumentParamDesc& owner = *helper.mDescriptors;
    const auto internal = [](const std::string& name, std::initializer_list<std::size_t> flags) {
        ParamDescriptor descriptor = Builtin(name, flags);
        descriptor.mVstFlags = VstFlag::kNone;
        NotTransmitted(descriptor);
        return descriptor;
    };
    const auto toMainProcessor = [&](ParamDescriptor& descriptor) {
        descriptor.mTransmission = Transmission::kProcessor;
        descriptor.mProcessorIndex = mainProcessor;
        descriptor.mProcessorParamName = descriptor.mName;
    };

    // The first five may come from the description itself.
    const auto addUnlessDefined = [&](ParamDescriptor descriptor) {
        if (owner.FindParamIndexByName(descriptor.mName)) {
            VELBRIN_LOG_WARNING("description", "Internal parameter ", descriptor.mName,
                                " is automatically added on the ContentLoader - please remove it from the param xml "
                                "file");
            return;
        }
        helper.InsertDescriptor(std::move(descriptor));
    };
    {
        ParamDescriptor cpu = internal("CPU", {N});
        cpu.mDefaultValue.SetFloat(0.0f);
        addUnlessDefined(std::move(cpu));

        ParamDescriptor channel = internal("MIDI Channel", {S, F, N});
        std::vector<std::string> channels = Numbered(1, 16);
        channels.insert(channels.begin(), "All");
        SetItems(channel, owner, std::move(channels));
        channel.mDefaultValue.SetFloat(0.0f);
        channel.mTextDesc = "Defines the instrument input MIDI channel";
        addUnlessDefined(std::move(channel));

        ParamDescriptor assign = internal("MIDI Assign", {N, I});
        SetItems(assign, owner, {"Off", "On"});
        assign.mDefaultValue.SetFloat(0.0f);
        assign.mTextDesc = "Enables the MIDI learn mode";
        addUnlessDefined(std::move(assign));

        ParamDescriptor changed = internal("ParamIdMidiAssignmentChanged", {N, I});
        SetData(changed, 24);
        addUnlessDefined(std::move(changed));

        ParamDescriptor selected = internal("CurrentParamIdSelectedForMidiCCAssignment", {N, I});
        selected.mDefaultValue.SetFloat(-1.0f);
        addUnlessDefined(std::move(selected));
    }

    if (mSonalithParams) {
        for (const char* stem : {"__Mapped__", "__HW_Mapped__"}) {
            for (int n = 0; n < 20; ++n) {
                ParamDescriptor mapped = internal(stem + std::to_string(n), {S, P});
                SetData(mapped, 4, 0xFF);
                mapped.mMappingFlags.set(MappingFlag::kIsMappingParam);
                helper.InsertDescriptor(std::move(mapped));
            }
        }
    }

    ParamDescriptor controller = internal("MIDI Controller", {I});
    SetItems(controller, owner, mControllerNames.empty() ? std::vector<std::string>{"None"} : mControllerNames);
    controller.mDefaultValue.SetFloat(0.5f);
    controller.mTextDesc = "Sets the MIDI Controller type for the MIDI mapping";
    controller.mVstFlags = VstFlag::kIsReadOnly;
    helper.InsertDescriptor(std::move(controller));

    ParamDescriptor controllerName = internal("MidiControllerName", {S, N});
    SetData(controllerName, 32);
    controllerName.mVstFlags = VstFlag::kIsReadOnly;
    helper.InsertDescriptor(std::move(controllerName));

    ParamDescriptor display = internal("Hardware Display", {N});
    SetData(display, 1024);
    helper.InsertDescriptor(std::move(display));

    ParamDescriptor preview = internal("Preview Mode", {N});
    preview.mDefaultValue.SetFloat(0.0f);
    helper.InsertDescriptor(std::move(preview));

    ParamDescriptor filterDisplay = internal("Hardware BorvikMk2 Filter Display", {N});
    std::vector<std::string> buttons = {"Off"};
    for (int n = 1; n <= 9; ++n)
        buttons.push_back("Btn" + std::to_string(n));
    SetItems(filterDisplay, owner, std::move(buttons));
    filterDisplay.mDefaultValue.SetFloat(0.0f);
    helper.InsertDescriptor(std::move(filterDisplay));

    ParamDescriptor filterMode = internal("Hardware BorvikMk2 Filter Mode", {N});
    SetItems(filterMode, owner, {"Category", "Preset"});
    filterMode.mDefaultValue.SetFloat(0.0f);
    helper.InsertDescriptor(std::move(filterMode));

    ParamDescriptor takeOver = internal("MIDITakeOverMode", {F, N});
    SetItems(takeOver, owner, {"None", "Hook", "Scale"});
    takeOver.mDefaultValue.SetFloat(1.0f);
    takeOver.mDisplayName = "Fader Pick-Up Mode";
    helper.InsertDescriptor(std::move(takeOver));

    ParamDescriptor guiVisible = internal("GUI Visible", {N});
    SetItems(guiVisible, owner, {"Off", "On"});
    guiVisible.mDefaultValue.SetFloat(0.0f);
    toMainProcessor(guiVisible);
    helper.InsertDescriptor(std::move(guiVisible));

    ParamDescriptor hostType = internal("PluginHostType", {N});
    SetItems(hostType, owner, HostTypeNames());
    hostType.mDefaultValue.SetFloat(0.0f);
    hostType.mProcessorParamName = hostType.mName;
    helper.InsertDescriptor(std::move(hostType));

    ParamDescriptor polyLimiter = internal("PolyLimiter", {N});
    SetVoiceLimitItems(polyLimiter, owner, 512);
    polyLimiter.mDefaultValue.SetFloat(0.0f);
    toMainProcessor(polyLimiter);
    helper.InsertDescriptor(std::move(polyLimiter));

    ParamDescriptor polyBudget = internal("PolyBudget", {N});
    SetVoiceLimitItems(polyBudget, owner, 1000);
    polyBudget.mDefaultValue.SetFloat(0.0f);
    toMainProcessor(polyBudget);
    helper.InsertDescriptor(std::move(polyBudget));

    ParamDescriptor maxCpu = internal("PolyMaxAllowedCPU", {N});
    maxCpu.mDefaultValue.SetFloat(0.0f);
    toMainProcessor(maxCpu);
    helper.InsertDescriptor(std::move(maxCpu));

    ParamDescriptor mappingChanged = internal("HardwareMappingChanged", {P});
    SetItems(mappingChanged, owner, {"Off", "On"});
    mappingChanged.mDefaultValue.SetFloat(0.0f);
    helper.InsertDescriptor(std::move(mappingChanged));

    ParamDescriptor accessibility = internal("EnableAccessibility", {N, I});
    SetItems(accessibility, owner, {"Off", "On"});
    accessibility.mDefaultValue.SetFloat(0.0f);
    accessibility.mProcessorParamName = accessibility.mName;
    helper.InsertDescriptor(std::move(accessibility));

    ParamDescriptor safetyClip = internal("WarnSafetyClip", {N});
    safetyClip.mDefaultValue.SetFloat(0.0f);
    helper.InsertDescriptor(std::move(safetyClip));
    return true;
}

bool ContentLoader::CheckVelbrinMandatoryParameterDescriptors()
{
    InstrumentParamDesc* descriptors = mContext.mDescriptors;
    if (!descriptors)
        return false;
    const auto dropSaving = [descriptors](std::int32_t id) {
        ParamDescriptor& descriptor =
            descriptors->GetDescriptorForVelbrinMandatoryParameter(static_cast<std::uint32_t>(id));
        descriptor.mFlags.reset(ParamFlag::kSavedInState);
        descriptor.mFlags.reset(ParamFlag::kSavedInPreset);
        descriptor.mFlags.set(ParamFlag::kIgnoreOnLoad);
    };
    if (const std::optional<std::int32_t> presetLoading = descriptors->FindParamIndexByName("PresetLoading"))
        dropSaving(*presetLoading);
    if (!CheckNumberedFamily(*descriptors, "KeyboardNote",
                             "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the "
                             "keyboard gui automatically"))
        return false;
    if (!CheckNumberedFamily(*descriptors, "NoteColor",
                             "[XML] One parameter NoteColor is defined - 128 need to be defined to handle the keyboard "
                             "gui automatically"))
        return false;
    if (mIsMainInstrument) {
        for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"}) {
            const std::optional<std::int32_t> id = descriptors->FindParamIndexByName(name);
            if (!id) {
                VELBRIN_LOG_ERROR("description", "[XML] Cannot find mandatory parameter ", name);
                return false;
            }
            dropSaving(*id);
        }
    }
    return true;
}

} // namespace Velbrin::WrapperLib
