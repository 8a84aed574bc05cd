// The one road of every parameter change: to the message thread, checked against
// the descriptor, recorded for undo, marked in the preset, stored and announced,
// mirrored by the macro mapping, then reported to the host or pushed to the engine.
// Also the host's entry (setParamNormalized) with its MIDI-controller helpers, and
// the edit gestures that bracket user changes.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/UndoSystem.h"

#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserSelection.h"

#include "basictools/CLog.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

// Host families with rules of their own.
constexpr std::int32_t kFamilyLive = 1;
constexpr std::int32_t kFamilyFLStudio = 3;
constexpr std::int32_t kFamilyProTools = 7;

// Change sources compare unsigned: -1 counts as above every number.
std::uint32_t U(int source)
{
    return static_cast<std::uint32_t>(source);
}

bool IsOffMessageThread()
{
    juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && !manager->isThisTheMessageThread();
}

// Clears the host-automation marker on every way out of a change.
class AutomationGuard {
public:
    AutomationGuard(int source, std::uint32_t id, std::uint32_t& marker) : mSource(source), mId(id), mMarker(marker) {}
    ~AutomationGuard()
    {
        if (mSource == ChangeSource::kHost && mId == mMarker) {
            VELBRIN_LOG_NOTICE("parameters", "Reset mParamIdAutomation to -1");
            mMarker = kNoParamId;
        }
    }
    AutomationGuard(const AutomationGuard&) = delete;
    AutomationGuard& operator=(const AutomationGuard&) = delete;

private:
    int mSource;
    std::uint32_t mId;
    std::uint32_t& mMarker;
};

// round(x * 127), halves away from zero.
int To7Bit(double x)
{
    return static_cast<int>(std::lround(x * 127.0));
}

// The preset browser's selection face, or the runtime error of a missing browser.
JuceVelbrinLib::IPresetBrowserSelection* BrowserSelection(PresetManager& manager)
{
    return dynamic_cast<JuceVelbrinLib::IPresetBrowserSelection*>(&manager.GetPresetBrowserController());
}

} // namespace

// ---- Entry points ------------------------------------------------------------------------

bool BaseController::SetParamValue(int source, std::uint32_t id, const ParamValue& value)
{
    if (IsOffMessageThread()) {
        if (!mMessageListener)
            return false;
        mMessageListener->Post(BaseControllerMessageListener::kSetParamValue, source, id, value);
        return true;
    }
    int slot = 0;
    if (!mDescriptorProxy.GetSlotIdFromParamId(id, slot))
        return false;
    const SlotContext context = GetSlotContext(slot, kLiveBank);
    return SetParamValueFromSource(source, id, value, FindParam(id, context), slot);
}

bool BaseController::SetParamValueIfChanged(int source, std::uint32_t id, const ParamValue& value)
{
    if (IsOffMessageThread()) {
        if (!mMessageListener)
            return false;
        mMessageListener->Post(BaseControllerMessageListener::kSetParamValueIfChanged, source, id, value);
        return true;
    }
    int slot = 0;
    if (!mDescriptorProxy.GetSlotIdFromParamId(id, slot))
        return false;
    ParamInterface* param = FindParam(id, GetSlotContext(slot, kLiveBank));
    if (param == nullptr)
        return false;
    const ParamValue& current = param->GetValue();
    if (current.IsFloat() != value.IsFloat())
        return false;
    if (current == value)
        return true;
    return SetParamValueFromSource(source, id, value, param, slot);
}

void BaseController::PostControllerMessage(std::int32_t kind, std::int32_t argument, float value)
{
    if (!mMessageListener)
        return;
    std::uint32_t id = kNoParamId;
    if (kind == BaseControllerMessageListener::kNotifySlotParams) {
        for (SlotData& record : mSlots)
            record.mAwaitingNotification = true;
        id = 0;
        value = 0.0f;
    }
    if (IsOffMessageThread()) {
        mMessageListener->Post(kind, argument, id, ParamValue(value));
        return;
    }
    mMessageListener->Deliver(
        BaseControllerMessageListener::PostMessageToMessageQueue(kind, argument, id, ParamValue(value)));
}

void BaseController::GetLinkedParamValues(std::uint32_t, float, std::vector<std::pair<std::uint32_t, float>>&) {}

// ---- The change proper -------------------------------------------------------------------

bool BaseController::SetParamValueFromSource(int source, std::uint32_t id, const ParamValue& value,
                                             ParamInterface* paramInterface, int slot)
{
    auto* param = dynamic_cast<BaseParameter*>(paramInterface);
    if (param == nullptr)
        return false;
    if (source == ChangeSource::kHostReportedEdit)
        beginEdit(id);

    if (source != ChangeSource::kSilent && source != ChangeSource::kPresetLoad &&
        source != ChangeSource::kPresetLoadingMarker)
        RecordUndoableParamChange(source, id, value, false);

    const ParamDescriptor& descriptor = GetSlotOfParamId(id) < 4 ? DescriptorOf(id) : mDefaultParam;
    if (value.IsFloat() != descriptor.mDefaultValue.IsFloat())
        return false;
    if (!value.IsFloat() && !descriptor.mFlags.test(ParamFlag::kVariableSize) &&
        value.GetSize() > descriptor.mDefaultValue.GetSize())
        return false;

    if (source == ChangeSource::kHost && !InternalParamIds::IsInternalParam(id) && mParamIdAutomation == kNoParamId) {
        VELBRIN_LOG_NOTICE("parameters", "Set mParamIdAutomation to ", id);
        mParamIdAutomation = id;
    }
    AutomationGuard guard(source, id, mParamIdAutomation);

    // The preset is marked modified by the changes the user could have made.
    const bool marksPreset = source != ChangeSource::kSilent && source != ChangeSource::kPresetLoad &&
                             source != ChangeSource::kPresetLoadingMarker &&
                             (source != ChangeSource::kEngine || descriptor.mUpdatePresetChangeFromEngine);
    if (mPresetManager && marksPreset) {
        const bool saved = descriptor.mFlags.test(ParamFlag::kSavedInState) ||
                           descriptor.mFlags.test(ParamFlag::kSavedInPreset) ||
                           descriptor.mFlags.test(ParamFlag::kSavedInPrefFile);
        const bool busySlot = std::any_of(mSlots.begin(), mSlots.end(), [](const SlotData& s) { return s.mBusy; });
        const bool mappingLoading = mParamMappingMgr && mParamMappingMgr->IsLoading();
        if (saved && !descriptor.mFlags.test(ParamFlag::kNotSetModified) && !mPresetManager->IsPresetLoading() &&
            !busySlot && !mLoadingDefaultMacros && !mappingLoading &&
            (source == ChangeSource::kHost || !(param->GetValue() == value)))
            mPresetManager->SelectSlot(id, slot, descriptor.mSingleId);
    }

    if (source == ChangeSource::kTransient) {
        param->NotifyListeners(value, source);
    } else if (source == ChangeSource::kSilent || source == ChangeSource::kPresetLoad) {
        param->SetValue(ParamValue(value), source, NotifyMode::kNever);
    } else {
        param->SetValue(ParamValue(value), source, NotifyMode::kAlways);
    }

    if (source != ChangeSource::kTransient) {
        if (mParamMappingMgr && mParamMappingMgr->IsButtonHeld(IParamMappingMgr::kLive)) {
            // The live button holds the other steps of linked parameters back.
        } else if (mParamMappingMgr && (mParamMappingMgr->IsButtonHeld(IParamMappingMgr::kPart1) ||
                                        mParamMappingMgr->IsButtonHeld(IParamMappingMgr::kPart2))) {
            // The part buttons transfer the value to the other part (controller keyboards).
        } else if (value.IsFloat()) {
            std::vector<std::pair<std::uint32_t, float>> linked;
            GetLinkedParamValues(id, value.GetFloat(), linked);
            for (const auto& [linkedId, linkedValue] : linked)
                SetParamValue(source, linkedId, ParamValue(linkedValue));
        }
    }

    if (U(source) >= U(ChangeSource::kRpn))
        RunMidiChannelPanic(source, id);

    if (source == ChangeSource::kTransient)
        return false;
    if (source != ChangeSource::kSilent && source != ChangeSource::kPresetLoad &&
        source != ChangeSource::kPresetLoadingMarker && source != ChangeSource::kMappingManager)
        RunMappingStep(source, id, value, descriptor);

    ForwardChange(source, id, value, descriptor, slot);

    if (source == ChangeSource::kHostReportedEdit)
        endEdit(id);
    return true;
}

void BaseController::RunMidiChannelPanic(int source, std::uint32_t id)
{
    const std::uint32_t channelId = GetReservedInternalId(ReservedParams::kMidiChannel);
    if (channelId == kNoParamId || channelId != id)
        return;
    (void)source;
    if (const std::optional<std::uint32_t> soundsOff =
            FindSlotParamIdByName(GetSlotInstrumentKey(0, kLiveBank), 0, "VST3_CtrlAllSoundsOff")) {
        SetParamValue(ChangeSource::kProgrammatic, *soundsOff, ParamValue(1.0f));
        SetParamValue(ChangeSource::kProgrammatic, *soundsOff, ParamValue(0.0f));
    }
    // Every keyboard note goes off.
    const std::uint32_t firstNote = GetReservedExtraId(ReservedParams::kKeyboardNote1);
    if (firstNote == kNoParamId)
        return;
    const SlotContext context = GetSlotContext(0, kLiveBank);
    for (std::uint32_t note = 0; note < 128; ++note) {
        BaseParameter* noteParam = FindBaseParam(firstNote + note, context);
        if (noteParam != nullptr && noteParam->GetValue().IsFloat() && noteParam->GetValue().GetFloat() != 0.0f)
            SetParamValue(ChangeSource::kProgrammatic, firstNote + note, ParamValue(0.0f));
    }
}

void BaseController::RunMappingStep(int source, std::uint32_t id, const ParamValue& value,
                                    const ParamDescriptor& descriptor)
{
    if (!mParamMappingMgr)
        return;
    const std::bitset<32>& roles = descriptor.mMappingFlags;
    if (roles.none())
        return;
    if (roles.test(MappingFlag::kMappable)) {
        if (descriptor.mNbMapping == 1)
            mParamMappingMgr->OnMacroKindChanged(source, id, value);
        else
            mParamMappingMgr->OnMappableChanged(id, value);
    }
    if (roles.test(MappingFlag::kIsMappingAmountParam) || roles.test(MappingFlag::kIsMappingAmountEnvParam) ||
        roles.test(MappingFlag::kIsMappingMinValueParam) || roles.test(MappingFlag::kIsMappingMaxValueParam))
        mParamMappingMgr->OnMappingRoleChanged(source, id);
    if (roles.test(MappingFlag::kIsMappingBaseValueParam)) {
        if (const std::optional<std::uint32_t> target =
                mParamMappingMgr->FindMappingTarget(descriptor.mMappingParam, descriptor.mMappingIndex))
            mParamMappingMgr->ApplyMappedAmount(source, *target, value);
    }
    if (roles.test(MappingFlag::kIsMappingTotalValueParam)) {
        if (const std::optional<std::uint32_t> target =
                mParamMappingMgr->FindMappingTarget(descriptor.mMappingParam, descriptor.mMappingIndex))
            SetParamValue(source, *target, value);
    }
    if (roles.test(MappingFlag::kIsMacroNameParam))
        mParamMappingMgr->OnMacroNameChanged(id);
}

bool BaseController::IsUserChange(int source, std::uint32_t id, const ParamDescriptor& descriptor) const
{
    const std::uint32_t s = U(source);
    if (s == U(ChangeSource::kProgrammatic) || s == U(ChangeSource::kMappingManager) ||
        s == U(ChangeSource::kHostReportedEdit) || s >= U(ChangeSource::kRpn))
        return true;
    if (mHostFamily != kFamilyFLStudio)
        return false;
    if (source == ChangeSource::kMidiController)
        return true;
    if (source == ChangeSource::kHost && !descriptor.CanAutomate()) {
        const std::optional<std::uint32_t> pitch = GetOptionalHelperId(ReservedParams::kVst3PitchBend);
        const std::optional<std::uint32_t> wheel = GetOptionalHelperId(ReservedParams::kVst3CtrlModWheel);
        return (pitch && *pitch == id) || (wheel && *wheel == id);
    }
    return false;
}

void BaseController::ForwardChange(int source, std::uint32_t id, const ParamValue& value,
                                   const ParamDescriptor& descriptor, int slot)
{
    const bool samplePath = descriptor.mFlags.test(ParamFlag::kAudioSamplePath);
    if (!((IsUserChange(source, id, descriptor) && mInitialized && !mTerminating) || samplePath))
        return;
    if (descriptor.mFlags.test(ParamFlag::kSavedInPrefFile) && mInitialized)
        SaveParamsToPreferences(slot, id);

    if (!InternalParamIds::IsInternalParam(id) && slot == 0) {
        const float number = value.IsFloat() ? value.GetFloat() : 0.0f;
        VELBRIN_LOG_INFO("parameters", "Controller::performEdit(", descriptor.mName, ") ", number);
        if (mHostFamily == kFamilyProTools && mParamIdAutomation != kNoParamId && mParamIdAutomation != id) {
            VELBRIN_LOG_WARNING("parameters", "dont performEdit ", id, " (", descriptor.mName, ") during parameter ",
                                mParamIdAutomation, " automation. Send directly to the processor.");
            PushParamToEngine(id, value);
            return;
        }
        if (mHostFamily == kFamilyFLStudio && descriptor.mMappingFlags.test(MappingFlag::kMappable) &&
            descriptor.mNbMapping == 1 && mParamMappingMgr && !mParamMappingMgr->HasMacroTargets(id))
            return;
        if (performEdit(id, number) != kResultOk && !mTerminating)
            VELBRIN_LOG_WARNING("message", "could not send vst param perform edit : id ", id, " name ",
                                descriptor.mName, " value ", number);
        return;
    }
    if (U(source) >= U(ChangeSource::kRpn) && slot != 0 && mParamMappingMgr && mParamMappingMgr->HasMacroTargets(id))
        return;
    if (!IsSlotProcessorActive(slot))
        return;
    const SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    if (record.mLimiter) {
        if (const std::optional<float> imposed = record.mLimiter->GetImposedValue(id)) {
            PushParamToEngine(id, ParamValue(*imposed));
            return;
        }
    }
    PushParamToEngine(id, value);
}

// ---- Edit gestures -----------------------------------------------------------------------

void BaseController::BeginParamEdit(int source, std::uint32_t id)
{
    if (!InternalParamIds::IsInternalParam(id))
        beginEdit(id);
    if (mHostFamily == kFamilyLive && mParamMappingMgr) {
        const ParamDescriptor& descriptor = DescriptorOf(id);
        if (descriptor.mMappingFlags.test(MappingFlag::kMappable) && !mParamMappingMgr->HasMacroTargets(id)) {
            if (const std::optional<std::uint32_t> mapped = mParamMappingMgr->FindMappedParam(id);
                mapped && !InternalParamIds::IsInternalParam(*mapped))
                beginEdit(*mapped);
        }
    }
    if (ShouldRecordUndo(source, id))
        mUndoSystem->BeginParamGesture(id);
}

void BaseController::EndParamEdit(int source, std::uint32_t id)
{
    if (mHostFamily == kFamilyLive && mParamMappingMgr) {
        const ParamDescriptor& descriptor = DescriptorOf(id);
        if (descriptor.mMappingFlags.test(MappingFlag::kMappable) && !mParamMappingMgr->HasMacroTargets(id)) {
            if (const std::optional<std::uint32_t> mapped = mParamMappingMgr->FindMappedParam(id);
                mapped && !InternalParamIds::IsInternalParam(*mapped))
                endEdit(*mapped);
        }
    }
    if (!InternalParamIds::IsInternalParam(id))
        endEdit(id);
    if (ShouldRecordUndo(source, id))
        mUndoSystem->EndParamGesture(id);
}

// ---- The host's parameters ---------------------------------------------------------------

Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Vst::ParamID tag)
{
    if (tag == kNoParamId)
        return 0.0;
    const int slot = static_cast<int>(GetSlotOfParamId(tag));
    if (slot < 0 || slot >= kNbSlots)
        return 0.0;
    const VstParam* param = FindVstParam(tag, GetSlotContext(slot));
    if (param == nullptr)
        return 0.0;
    return static_cast<double>(param->GetValue().GetFloat());
}

tresult PLUGIN_API BaseController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    if (mPresetManager && mPresetManager->IsPresetLoading()) {
        VELBRIN_LOG_WARNING("parameters", "Preset is loading : do not process host event.");
        return kResultFalse;
    }
    VELBRIN_LOG_INFO("parameters", "Controller::setParamNormalized(cc:", tag, ") ", value);
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (value > 1.0 || !std::isfinite(value))
        return kResultFalse;
    try {
        const std::uint32_t first = GetFirstMIDICCHelperVstIndexOf(GetSlotInstrumentKey(0, kLiveBank));
        if (first != kNoParamId && IsInMIDIHelperRange(first, tag))
            return HandleMidiHelper(tag, first, value);

        if (HandleProgramChange(tag, value, GetProgramChangeChannel()))
            return kResultOk;
        if (mMidiConfig && first != kNoParamId) {
            for (const auto& [controller, channel] : mMidiConfig->GetAssignmentsOfParam(tag)) {
                VELBRIN_LOG_TEXT("midi", LogLevel::Info, "Velbrin::WrapperLib::BaseController::setParamNormalized[",
                                 __LINE__, "] Unassigned param id ", tag, " cc ", controller, " chan ", channel);
                const std::uint32_t helper = first + static_cast<std::uint32_t>(channel) * kNbMidiHelperControllers +
                                             static_cast<std::uint32_t>(controller);
                SetParamValue(ChangeSource::kHost, helper, ParamValue(-1.0f));
            }
        }
        VstParam* param = FindVstParam(tag, GetSlotContext(static_cast<int>(GetSlotOfParamId(tag)), kLiveBank));
        if (param != nullptr && param->GetValue().IsFloat() &&
            static_cast<double>(param->GetValue().GetFloat()) == static_cast<double>(static_cast<float>(value)))
            return kResultOk;
        if (param == nullptr)
            return kResultFalse;
        param->setNormalized(value);
        SetParamValue(ChangeSource::kHost, tag, ParamValue(static_cast<float>(value)));
        return kResultOk;
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("parameters", VELBRIN_SOURCE_FILE, " setParamNormalized failed: ", error.what());
    } catch (...) {
        VELBRIN_LOG_ERROR("parameters", "setParamNormalized failed at line ", __LINE__);
    }
    return kResultFalse;
}

tresult BaseController::HandleMidiHelper(std::uint32_t tag, std::uint32_t firstHelper, double value)
{
    const SlotContext context = GetSlotContext(0, kLiveBank);
    if (VstParam* helper = FindVstParam(tag, context))
        helper->SetValue(ParamValue(static_cast<float>(value)), ChangeSource::kSilent, NotifyMode::kNever);
    const std::int32_t controller = static_cast<std::int32_t>((tag - firstHelper) % kNbMidiHelperControllers);
    const std::int32_t channel = static_cast<std::int32_t>((tag - firstHelper) / kNbMidiHelperControllers);
    VELBRIN_LOG_TEXT("midi", LogLevel::Info, "Velbrin::WrapperLib::BaseController::setParamNormalized[", __LINE__,
                     "] MidiAssignment Parameter: midi cc ", controller, " chan ", channel, " val ", value);

    if (MidiRPN::IsRpnController(controller)) {
        if (const std::optional<MidiRPN::Message> message = mMidiRPN.Feed(channel, controller, To7Bit(value))) {
            std::uint32_t id = kNoParamId;
            float normalized = 0.0f;
            if (HandleRPNMessage(id, normalized, *message)) {
                SetParamValue(ChangeSource::kRpn, id, ParamValue(normalized));
                return kResultOk;
            }
            return kResultFalse;
        }
        // An incomplete message goes on as an ordinary controller.
        return HandleOrdinaryController(tag, controller, channel, value);
    }
    if (controller == 0 || controller == 32) {
        HandleBankSelect(controller == 0, channel, value);
        return kResultOk;
    }
    return HandleOrdinaryController(tag, controller, channel, value);
}

void BaseController::HandleBankSelect(bool msb, std::int32_t channel, double value)
{
    VELBRIN_LOG_NOTICE("midi", msb ? "Midi message catch to select a playlist " : "Midi message catch to select a song ",
                       msb ? 0 : 32, " chan ", channel, " val ", value);
    const std::int32_t programChannel = GetProgramChangeChannel();
    if (programChannel != 0 && programChannel != channel + 1)
        return;
    if (!mPresetManager)
        return;
    mPresetManager->AddSessionEvent("Preset", msb ? "CC MSB" : "CC LSB", 1);
    JuceVelbrinLib::IPresetBrowserSelection* selection = BrowserSelection(*mPresetManager);
    if (selection == nullptr)
        return;
    if (msb)
        selection->SelectPlaylistByIndex(To7Bit(value));
    else
        selection->SelectSongByIndex(To7Bit(value));
}

tresult BaseController::HandleOrdinaryController(std::uint32_t tag, std::int32_t controller, std::int32_t channel,
                                                 double value)
{
    LearnMidiController(controller, channel);
    if (!mMidiConfig) {
        VELBRIN_LOG_INFO("midi", " Param midi ", tag, " not assigned");
        return kResultOk;
    }
    const JuceVelbrinLib::IMidiConfigManager::CCAssignment assignment =
        mMidiConfig->GetCCAssignment(controller, channel);
    if (assignment.mParamId == kNoParamId) {
        VELBRIN_LOG_INFO("midi", " Param midi ", tag, " not assigned");
        return kResultOk;
    }
    const std::uint32_t id = assignment.mParamId;
    if (id == GetReservedVstId(ReservedParams::kBrowsePreset) || id == GetReservedVstId(ReservedParams::kBrowseFilter)) {
        if (VstParam* helper = FindVstParam(tag, GetSlotContext(0, kLiveBank)))
            helper->SetValue(ParamValue(0.5f), ChangeSource::kSilent, NotifyMode::kNever);
    }
    const float minimum = assignment.mMinimum;
    const float maximum = assignment.mMaximum;
    float target = minimum + static_cast<float>(value) * (maximum - minimum);
    const std::int32_t mode = assignment.mTakeOverMode;
    if (mode == 3 && !mMidiConfig->ApplyTakeOver(controller, channel, mode, target, target))
        return kResultOk;
    if (assignment.mRelative) {
        const float current = GetParamFloat(id);
        const ParamInterface* param = GetParamInterfaceOrNull(id);
        if (param == nullptr || !param->GetValue().IsFloat())
            return kResultFalse;
        constexpr float kCentre = 64.0f / 127.0f;
        target = std::clamp(current + (static_cast<float>(value) - kCentre) * (maximum - minimum), minimum, maximum);
        SetParamValue(ChangeSource::kMidiController, id, ParamValue(target));
    } else if (mode == 3) {
        SetParamValue(ChangeSource::kMidiController, id, ParamValue(target));
    } else {
        const ParamInterface* param = GetParamInterfaceOrNull(id);
        if (param == nullptr || !param->GetValue().IsFloat())
            return kResultFalse;
        float current = param->GetValue().GetFloat();
        const bool follows = mMidiConfig->ApplyTakeOver(controller, channel, mode, target, current);
        SetParamValue(ChangeSource::kTransient, id, ParamValue(target));
        if (!follows)
            return kResultOk;
        SetParamValue(ChangeSource::kMidiController, id, ParamValue(current));
    }
    if (mOutputMidiManager && (mOutputMidiManager->GetCurrentControllerFlags() & IOutputMidiManager::kDisplayValues) &&
        mOutputHWManager)
        mOutputHWManager->ShowValue(id, GetParamFloat(id), controller, mode == 4);
    return kResultOk;
}

} // namespace Velbrin::WrapperLib
