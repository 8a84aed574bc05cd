// The controller's MIDI side: which parameter a host delivers a controller to, MIDI
// learn through its reserved parameters, the controller's versions of the MIDI
// assignment operations, RPN and NRPN messages, and program changes.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetManager.h"

#include "jucevelbrinlib/src/Midi/IMidiAssignmentListener.h"
#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserSelection.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

// The discrete index of a normalised value over n items.
std::int32_t DiscreteIndex(float value, std::size_t items)
{
    if (items < 1)
        return 0;
    const auto n = static_cast<std::int64_t>(items);
    const auto index = static_cast<std::int64_t>(static_cast<double>(n) * static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, 0, n - 1));
}

int To7Bit(float x)
{
    return static_cast<int>(std::lround(static_cast<double>(x) * 127.0));
}

// The assignment-change record of "ParamIdMidiAssignmentChanged".
ParamValue AssignmentRecord(std::uint32_t id, std::int32_t controller, std::int32_t channel, float minimum,
                            float maximum, bool relative, bool keyboardConfig)
{
    std::array<std::uint8_t, 24> bytes{};
    const std::int32_t paramId = static_cast<std::int32_t>(id);
    std::memcpy(bytes.data() + 0, &paramId, 4);
    std::memcpy(bytes.data() + 4, &controller, 4);
    std::memcpy(bytes.data() + 8, &channel, 4);
    std::memcpy(bytes.data() + 12, &minimum, 4);
    std::memcpy(bytes.data() + 16, &maximum, 4);
    bytes[20] = relative ? 1 : 0;
    bytes[21] = keyboardConfig ? 1 : 0;
    return ParamValue(bytes.data(), bytes.size());
}

// Instruments of the maker's catalogue whose MIDI mapping follows the preset.
bool FollowsPresetMidiMapping(std::int32_t key)
{
    return key == 1 || key == 50 || key == 60;
}

} // namespace

// ---- Controller state of slot 0 ----------------------------------------------------------

std::int32_t BaseController::GetSelectedMidiChannelIndex()
{
    const ParamInterface* param = FindReservedInternal(ReservedParams::kMidiChannel);
    if (param == nullptr || !param->GetValue().IsFloat())
        return 0;
    const std::size_t items = param->GetNbItems() > 0 ? param->GetNbItems() : 17;
    return DiscreteIndex(param->GetValue().GetFloat(), items);
}

std::int32_t BaseController::GetProgramChangeChannel()
{
    return GetSelectedMidiChannelIndex();
}

// ---- The host's mapping ------------------------------------------------------------------

tresult PLUGIN_API BaseController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                               Vst::CtrlNumber controller, Vst::ParamID& id)
{
    const ParamInterface* mpe = FindReservedExtra(ReservedParams::kMpeEnabled);
    const bool mpeOn = mpe && mpe->GetValue().IsFloat() && mpe->GetValue().GetFloat() > 0.5f;
    const std::int32_t selected = GetSelectedMidiChannelIndex();
    if (!mpeOn && selected != 0 && selected != channel + 1)
        return kResultFalse;
    if (channel < 0 || channel > 15)
        return kResultFalse;
    const std::int32_t key = GetSlotInstrumentKey(0, kLiveBank);
    if (busIndex == 0) {
        if (mpeOn) {
            const ParamInterface* globalParam = FindReservedExtra(ReservedParams::kMpeGlobalChannel);
            const ParamInterface* countParam = FindReservedExtra(ReservedParams::kMpeNoteChannelsNb);
            const ParamInterface* slideParam = FindReservedExtra(ReservedParams::kMpeSlideCC);
            const auto indexOf = [](const ParamInterface* param, std::size_t fallbackItems) {
                if (param == nullptr || !param->GetValue().IsFloat())
                    return 0;
                return DiscreteIndex(param->GetValue().GetFloat(),
                                     param->GetNbItems() > 0 ? param->GetNbItems() : fallbackItems);
            };
            const std::int32_t global = indexOf(globalParam, 2) == 0 ? 0 : 15;
            const std::int32_t count = indexOf(countParam, 15) + 1;
            const std::int32_t slide = slideParam ? To7Bit(slideParam->GetValue().GetFloat()) : 74;
            if ((global == 0 && channel > count) || (global == 15 && channel < 15 - count))
                return kResultFalse;
            if (controller == slide || controller == 128 || controller == 129) {
                std::uint32_t local = kNoParamId;
                const std::int32_t table = channel == global ? -1 : channel;
                if (GetChannelMidiControllerAssignment(key, table, controller == slide ? 74 : controller, local) ==
                    kMidiAssignmentFound) {
                    id = local;
                    return kResultOk;
                }
            }
        }
        std::uint32_t local = kNoParamId;
        if (GetMidiControllerAssignment(key, controller, local) == kMidiAssignmentFound) {
            id = local;
            return kResultOk;
        }
    }
    if (controller >= 130 || controller < 0)
        return kResultFalse;
    const std::uint32_t first = GetFirstMIDICCHelperVstIndexOf(key);
    if (first == kNoParamId)
        return kResultFalse;
    id = first + static_cast<std::uint32_t>(channel) * kNbMidiHelperControllers + static_cast<std::uint32_t>(controller);
    if (mPresetManager && FollowsPresetMidiMapping(key) && mPresetManager->GetCurrentPreset().mId.mMode == 0 &&
        mMidiConfig) {
        const std::uint32_t assigned = mMidiConfig->GetCCAssignment(controller, channel).mParamId;
        if (assigned != kNoParamId && GetSlotOfParamId(assigned) == 0 && !IsMidiAssignModeOn()) {
            const ParamDescriptor& descriptor = GetParamDescriptor(assigned);
            if (descriptor.mFlags.test(ParamFlag::kSavedInPreset) &&
                !descriptor.mMappingFlags.test(MappingFlag::kMappable))
                return kResultFalse;
        }
    }
    return kResultOk;
}

// ---- MIDI learn --------------------------------------------------------------------------

bool BaseController::IsMidiAssignModeOn()
{
    const ParamInterface* param = FindReservedInternal(ReservedParams::kMidiAssign);
    return param != nullptr && param->GetValue().IsFloat() && param->GetValue().GetFloat() > 0.0f;
}

void BaseController::SetMidiAssignModeOn(bool on)
{
    SetParamValue(ChangeSource::kProgrammatic, GetReservedInternal(ReservedParams::kMidiAssign, 0).GetId(),
                  ParamValue(on ? 1.0f : 0.0f));
}

std::uint32_t BaseController::GetMidiLearnSelection()
{
    const ParamInterface& param = GetReservedInternal(ReservedParams::kCurrentParamIdSelectedForMidiCCAssignment, 0);
    const ParamValue& value = param.GetValue();
    if (!value.IsFloat() && value.GetSize() != 4) {
        VELBRIN_LOG_DEBUG("midi", "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return kNoParamId;
    }
    float number = 0.0f;
    if (value.IsFloat()) {
        number = value.GetFloat();
    } else {
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        value.GetData(bytes, size);
        std::memcpy(&number, bytes, sizeof number);
    }
    if (number == -1.0f)
        return kNoParamId;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
}

void BaseController::SetMidiLearnSelection(std::uint32_t id, bool flag)
{
    const ParamInterface& param = GetReservedInternal(ReservedParams::kCurrentParamIdSelectedForMidiCCAssignment, 0);
    const float value = id == kNoParamId ? -1.0f : static_cast<float>(id);
    SetParamValue(ChangeSource::kProgrammatic, param.GetId(), ParamValue(value));
    for (JuceVelbrinLib::IMidiAssignmentListener* listener : std::vector(mMidiAssignmentListeners))
        listener->OnSelectionChanged(id, flag);
}

void BaseController::ClearMidiLearnSelection()
{
    SetMidiLearnSelection(kNoParamId, false);
}

std::uint32_t BaseController::GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                                           bool keyboardConfig)
{
    return mMidiConfig ? mMidiConfig->GetParamAssignedToController(controller, channel, keyboardConfig) : kNoParamId;
}

bool BaseController::IsLearnableController(std::int32_t, std::int32_t)
{
    return true;
}

void BaseController::LearnMidiController(std::int32_t controller, std::int32_t channel)
{
    if (!IsLearnableController(controller, channel))
        return;
    if (FindReservedInternal(ReservedParams::kCurrentParamIdSelectedForMidiCCAssignment) == nullptr)
        return;
    const std::uint32_t selected = GetMidiLearnSelection();
    if (selected == kNoParamId || !IsMidiAssignModeOn() || !mMidiConfig)
        return;
    const auto assignments = mMidiConfig->GetAssignmentsOfParam(selected);
    if (assignments.size() == 1 && assignments.front().first == controller && assignments.front().second == channel)
        return;
    const std::uint32_t previous = GetParamAssignedToController(controller, channel, false);
    if (previous != kNoParamId && previous != selected)
        SetMIDICCAssigned(previous, -1, -1, false, false);
    SetMIDICCAssigned(selected, controller, channel, false, true);
}

bool BaseController::SetMIDICCAssigned(std::uint32_t id, std::int32_t controller, std::int32_t channel,
                                       bool keyboardConfig, bool notifyHost)
{
    if (!mMidiConfig)
        return false;
    mMidiConfig->MarkModified(keyboardConfig);
    if (!mMidiConfig->SetMIDICCAssigned(id, controller, channel, keyboardConfig))
        return false;
    ParamValue record;
    if (controller == -1) {
        record = AssignmentRecord(id, -1, -1, 0.0f, 1.0f, false, keyboardConfig);
    } else {
        const auto stored = mMidiConfig->GetStoredAssignment(controller, channel, keyboardConfig);
        const JuceVelbrinLib::IMidiConfigManager::CCAssignment assignment = stored.value_or(
            JuceVelbrinLib::IMidiConfigManager::CCAssignment{id, 0.0f, 127.0f, false, 0});
        record = AssignmentRecord(assignment.mParamId, controller, channel, assignment.mMinimum / 127.0f,
                                  assignment.mMaximum / 127.0f, assignment.mRelative, keyboardConfig);
    }
    if (const ParamInterface* changed = FindReservedInternal(ReservedParams::kParamIdMidiAssignmentChanged))
        SetParamValue(ChangeSource::kProgrammatic, changed->GetId(), record);
    if (notifyHost && componentHandler != nullptr)
        componentHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
    return true;
}

void BaseController::SetAssignmentRelative(bool relative, std::int32_t controller, std::int32_t channel,
                                           bool keyboardConfig)
{
    if (!mMidiConfig)
        return;
    mMidiConfig->MarkModified(keyboardConfig);
    mMidiConfig->SetRelative(relative, controller, channel, keyboardConfig);
    mMidiConfig->MarkModified(keyboardConfig);
}

void BaseController::SetAssignmentRange(float minimum, float maximum, std::int32_t controller, std::int32_t channel,
                                        bool keyboardConfig)
{
    if (!mMidiConfig)
        return;
    mMidiConfig->MarkModified(keyboardConfig);
    mMidiConfig->SetRange(To7Bit(minimum), To7Bit(maximum), controller, channel, keyboardConfig);
    mMidiConfig->MarkModified(keyboardConfig);
    for (JuceVelbrinLib::IMidiAssignmentListener* listener : std::vector(mMidiAssignmentListeners))
        listener->OnRangeChanged(controller, channel, minimum, maximum, keyboardConfig);
}

bool BaseController::SetAssignmentTakeOver(std::int32_t mode, std::int32_t controller, std::int32_t channel,
                                           bool keyboardConfig)
{
    if (!mMidiConfig)
        return false;
    mMidiConfig->MarkModified(keyboardConfig);
    const bool done = mMidiConfig->SetTakeOver(mode, controller, channel, keyboardConfig);
    mMidiConfig->MarkModified(keyboardConfig);
    return done;
}

void BaseController::DeleteMIDIConfig(const std::string& name)
{
    ClearMidiLearnSelection();
    if (mMidiConfig)
        mMidiConfig->DeleteMIDIConfig(name);
}

void BaseController::NotifyAssignmentsReset()
{
    for (JuceVelbrinLib::IMidiAssignmentListener* listener : std::vector(mMidiAssignmentListeners))
        listener->OnAllAssignmentsChanged();
    if (mOutputMidiManager)
        mOutputMidiManager->UpdateAssignmentItems(kNoParamId);
}

void BaseController::NotifyAssignmentChanged(std::int32_t controller, std::uint32_t paramId, std::int32_t channel,
                                             float minimum, float maximum, bool relative)
{
    for (JuceVelbrinLib::IMidiAssignmentListener* listener : std::vector(mMidiAssignmentListeners))
        listener->OnAssignmentChanged(controller, paramId, channel, minimum, maximum, relative);
    if (mOutputMidiManager)
        mOutputMidiManager->UpdateAssignmentItems(paramId);
}

void BaseController::AddMidiAssignmentListener(JuceVelbrinLib::IMidiAssignmentListener* listener)
{
    if (listener && std::find(mMidiAssignmentListeners.begin(), mMidiAssignmentListeners.end(), listener) ==
                        mMidiAssignmentListeners.end())
        mMidiAssignmentListeners.push_back(listener);
}

void BaseController::RemoveMidiAssignmentListener(JuceVelbrinLib::IMidiAssignmentListener* listener)
{
    std::erase(mMidiAssignmentListeners, listener);
}

std::string BaseController::GetParamName(std::uint32_t id) const
{
    return GetParamDescriptor(id).mName;
}

std::string BaseController::GetCurrentMIDIConfigName() const
{
    return mMidiConfig ? mMidiConfig->GetCurrentMIDIConfigName() : std::string();
}

void BaseController::SetLastSelectedParameterId(std::uint32_t id, bool deselect, bool toggle, std::int64_t)
{
    if (id == GetReservedInternalId(ReservedParams::kMidiAssign) && IsMidiAssignModeOn()) {
        ClearMidiLearnSelection();
        return;
    }
    const ParamDescriptor& descriptor = GetParamDescriptor(id);
    if (mParamMappingMgr && mParamMappingMgr->IsMacroAssignInProgress() &&
        id != GetReservedExtraId(ReservedParams::kMapAssignModeOn) && !InternalParamIds::IsInternalParam(id) &&
        descriptor.CanAutomate() && descriptor.mNbMapping < 2)
        mParamMappingMgr->AssignToCurrentMacro(id);
    if (!descriptor.mFlags.test(ParamFlag::kMidiAssignable))
        return;
    if (InternalParamIds::IsInternalParam(id)) {
        VELBRIN_LOG_ERROR("midi",
                          "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a "
                          "internal parameter ",
                          descriptor.mName);
        return;
    }
    if (toggle) {
        const bool on = IsMidiAssignModeOn();
        if (!deselect && !on)
            SetMidiAssignModeOn(true);
        else if (deselect && on)
            SetMidiAssignModeOn(false);
    }
    if (!IsMidiAssignModeOn())
        return;
    if (!deselect)
        SetMidiLearnSelection(id, false);
    else
        SetMIDICCAssigned(id, -1, -1, false, true);
}

// ---- RPN, NRPN and program changes -------------------------------------------------------

bool BaseController::HandleRPNMessage(std::uint32_t& outId, float& outValue, const MidiRPN::Message& message)
{
    if (!mMidiConfig)
        return false;
    const std::uint32_t id = message.mIsNRPN ? mMidiConfig->FindParamForNRPN(message.mParameter, message.mChannel)
                                             : mMidiConfig->FindParamForRPN(message.mParameter, message.mChannel);
    if (id == kNoParamId)
        return false;
    const std::int32_t index = mOutputMidiManager ? mOutputMidiManager->GetCurrentControllerIndex() : -1;
    float value = 0.0f;
    if (index == 1) {
        value = std::min(1.0f, static_cast<float>(message.mValue) / 16383.0f);
    } else if (index == 0) {
        if (message.mValue > 0x3FFF)
            return false;
        float signedValue = message.mValue < 8192 ? static_cast<float>(message.mValue) / 8192.0f
                                                  : static_cast<float>(message.mValue) / 8192.0f - 2.0f;
        const ParamDescriptor& descriptor = GetParamDescriptor(id);
        if (descriptor.mRpnScaleFactor != 0.0f)
            signedValue /= descriptor.mRpnScaleFactor;
        const float low = std::min(descriptor.mMapping.GetMin(), descriptor.mMapping.GetMax());
        const float high = std::max(descriptor.mMapping.GetMin(), descriptor.mMapping.GetMax());
        if (signedValue < low || signedValue > high)
            return false;
        value = descriptor.mMapping.ValueToNormalized(signedValue);
    } else {
        return false;
    }
    VELBRIN_LOG_NOTICE("midi", "RPN / Param : ", message.mParameter, " / ValueNorm : ", value);
    outId = id;
    outValue = value;
    return true;
}

bool BaseController::HandleProgramChange(std::uint32_t tag, double value, std::int32_t selectedChannelIndex)
{
    const ParamDescriptor& descriptor = GetParamDescriptor(tag);
    if ((descriptor.mVstFlags & VstFlag::kIsProgramChange) == 0)
        return false;
    const std::uint32_t first = GetReservedVstId(ReservedParams::kProgramChange0);
    if (first == kNoParamId || tag < first)
        return false;
    const std::int32_t channel = static_cast<std::int32_t>(tag - first);
    VELBRIN_LOG_NOTICE("midi", "Program Change message catch to select a preset chan ", channel, " val ", value);
    if (selectedChannelIndex != 0 && selectedChannelIndex != channel + 1)
        return false;
    if (!mPresetManager)
        return true;
    mPresetManager->AddSessionEvent("Preset", "CC Program Change", 1);
    auto* selection =
        dynamic_cast<JuceVelbrinLib::IPresetBrowserSelection*>(&mPresetManager->GetPresetBrowserController());
    if (selection != nullptr)
        selection->SelectProgramInSong(static_cast<int>(std::lround(value * 127.0)));
    return true;
}

} // namespace Velbrin::WrapperLib
