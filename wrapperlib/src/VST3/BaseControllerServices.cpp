// Small services of the controller: units and program lists for the host, the
// message listener's timers, encoder steps and variations for the views, and the
// reaction to the controller's own built-in parameters.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/AccessibilityState.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/INKSParameterSource.h"
#include "wrapperlib/src/VST3/NKSPages.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetManager.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <utf8.h>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

void ToString128(const std::string& text, Vst::String128 out)
{
    std::u16string wide;
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
    if (wide.size() > 127)
        wide.resize(127);
    std::copy(wide.begin(), wide.end(), out);
    out[wide.size()] = 0;
}

} // namespace

// ---- Units and program lists -------------------------------------------------------------

void BaseController::ClearUnits()
{
    units.clear();
    programLists.clear();
    programIndexMap.clear();
}

void BaseController::BuildUnits()
{
    ClearUnits();
    Vst::String128 name{};
    ToString128("Root", name);
    addUnit(new Vst::Unit(name, Vst::kRootUnitId, Vst::kNoParentUnitId, Vst::kNoProgramListId));

    const std::uint32_t firstProgram = GetReservedVstId(ReservedParams::kProgramChange0);
    if (firstProgram != kNoParamId) {
        for (int channel = 1; channel <= 16; ++channel) {
            ToString128("Program Ch" + std::to_string(channel), name);
            addUnit(new Vst::Unit(name, channel, Vst::kRootUnitId, channel - 1));
            if (Vst::Parameter* parameter = parameters.getParameter(firstProgram + static_cast<std::uint32_t>(channel - 1)))
                parameter->getInfo().unitId = channel;
            ToString128("ProgramList Ch" + std::to_string(channel), name);
            auto* list = new Vst::ProgramList(name, channel - 1, channel);
            for (int program = 1; program <= 128; ++program) {
                ToString128("ProgramChange " + std::to_string(program), name);
                list->addProgram(name);
            }
            addProgramList(list);
        }
    }

    Vst::UnitID next = 17;
    for (const NKSSection& section : BuildSectionPages(GetNKSParameterSource())) {
        ToString128(section.mName, name);
        const Vst::UnitID sectionUnit = next++;
        addUnit(new Vst::Unit(name, sectionUnit, Vst::kRootUnitId, Vst::kNoProgramListId));
        const bool nested = section.mGroups.size() >= 2;
        for (const NKSGroup& group : section.mGroups) {
            Vst::UnitID target = sectionUnit;
            if (nested) {
                ToString128(group.mName, name);
                target = next++;
                addUnit(new Vst::Unit(name, target, sectionUnit, Vst::kNoProgramListId));
            }
            for (const NKSKnobEntry& entry : group.mEntries) {
                if (Vst::Parameter* parameter = parameters.getParameter(static_cast<Vst::ParamID>(entry.mIndex)))
                    parameter->getInfo().unitId = target;
            }
        }
    }
}

tresult PLUGIN_API BaseController::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                                int32 channel, Vst::UnitID& unitId)
{
    if (type == Vst::kEvent && dir == Vst::kInput && busIndex == 0 && channel >= 0 && channel <= 15) {
        unitId = channel + 1;
        return kResultTrue;
    }
    return kResultFalse;
}

// ---- Message listener: timers and warnings -----------------------------------------------

void BaseController::OnMessageListenerTimer(int timerId)
{
    switch (timerId) {
    case BaseControllerMessageListener::kSlotSwitchTimer:
        CompleteSlotSwitches();
        break;
    default:
        // The keyboard, the first-start popup and the audio preview arrive with the
        // editor and the controller keyboards.
        if (mMessageListener)
            mMessageListener->stopTimer(timerId);
        break;
    }
}

void BaseController::OnSampleRateWarning()
{
    VELBRIN_LOG_WARNING("init", "The host's sample rate is above 384000 Hz: the processors run at 384000 Hz");
}

tresult PLUGIN_API BaseController::openAboutBox(TBool)
{
    return kResultOk;
}

// ---- Services for views, macros and presets ----------------------------------------------

void BaseController::StepParamValue(std::uint32_t id, EncoderStep step)
{
    if (id == kNoParamId)
        return;
    float delta = (static_cast<float>(step.mSteps) + step.mFraction) / 127.0f;
    const std::size_t items = GetParamDescriptor(id).GetNbItems();
    if (items > 0) {
        const float item = 1.0f / static_cast<float>(items);
        if (step.mSteps > 0)
            delta = std::max(delta, item);
        else
            delta = std::min(delta, -item);
    }
    const float current = GetParamFloat(id);
    const float value = std::clamp(current + delta, 0.0f, 1.0f);
    SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(value));
}

void BaseController::SetVariation(float value)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(GetSlotInstrumentKey(0, kLiveBank));
    if (descriptors) {
        const SlotContext context = GetSlotContext(0, kLiveBank);
        std::uint32_t index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors) {
            const std::uint32_t id = InternalParamIds::MakeInternalId(index++);
            if (descriptor.mName != "Variations")
                continue;
            if (BaseParameter* param = FindBaseParam(id, context))
                param->SetValue(ParamValue(value), ChangeSource::kProgrammatic, NotifyMode::kAlways);
        }
    }
    if (!mPresetManager)
        return;
    const JuceVelbrinLib::InstrumentVariations* variations = JuceVelbrinLib::FindInstrumentVariations(kMainInstrumentKey);
    if (variations == nullptr || variations->mNames.empty())
        return;
    const auto count = static_cast<float>(variations->mNames.size());
    JuceVelbrinLib::PresetDataId identity = mPresetManager->GetCurrentPreset().mId;
    identity.mVariationIndex = static_cast<std::int32_t>((count - 1.0f) * value);
    mPresetManager->SetCurrentPresetId(identity, kMainInstrumentKey);
}

void BaseController::ResetMIDIController()
{
    SetParamValue(ChangeSource::kProgrammatic, GetReservedInternal(ReservedParams::kMidiController, 0).GetId(),
                  ParamValue(0.0f));
}

bool BaseController::IsAnyMacroEdited()
{
    const ParamInterface* edited = FindReservedExtra(ReservedParams::kMacroEdited);
    if (!mParamMappingMgr || edited == nullptr)
        return false;
    for (std::size_t macro = 0; macro < edited->GetNbItems(); ++macro) {
        if (mParamMappingMgr->IsMacroEdited(macro))
            return true;
    }
    return false;
}

bool BaseController::IsAnyMacroAssigned()
{
    return mParamMappingMgr && mParamMappingMgr->AnyMacroAssigned();
}

bool BaseController::GenerateSlotMacros(int slot, std::optional<std::size_t> macro)
{
    return mParamMappingMgr && mParamMappingMgr->GenerateMacros(slot, macro);
}

void BaseController::LoadMappingSlot(int slot, std::optional<std::size_t> page)
{
    if (mParamMappingMgr)
        mParamMappingMgr->LoadCurrentSlot(2, slot, page);
}

JuceVelbrinLib::PresetData BaseController::GetCurrentPresetData()
{
    return mPresetManager ? mPresetManager->GetCurrentPreset() : JuceVelbrinLib::PresetData();
}

// ---- The controller's own built-in parameters --------------------------------------------

void BaseController::ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source)
{
    // The keyboard handling and the product's controller react to these; the
    // accessibility switch keeps its file.
    if (id == GetReservedInternalId(ReservedParams::kEnableAccessibility) && value.IsFloat() &&
        source != ChangeSource::kPresetLoad)
        WriteAccessibilityState(mAccessibilityStateFile, value.GetFloat() > 0.5f);
}

} // namespace Velbrin::WrapperLib
