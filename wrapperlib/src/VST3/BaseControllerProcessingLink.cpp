#include "wrapperlib/src/VST3/BaseControllerProcessingLink.h"

#include "wrapperlib/src/VST3/ProcessingDescriptorTable.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <array>
#include <cmath>

namespace Velbrin::WrapperLib {

namespace {

// The VST3 controller numbers (pluginterfaces ControllerNumbers) of the optional helpers.
constexpr std::array<std::uint32_t, ReservedParams::kOptionalCount> kHelperControllers = {
    129, // pitch bend
    128, // aftertouch
    64,  // sustain
    66,  // sostenuto
    67,  // soft pedal
    11,  // expression
    1,   // modulation wheel
    2,   // breath
    123, // all notes off
    120, // all sounds off
    124, // omni off
    125, // omni on
    126, // mono on (poly off)
    127, // poly on
};

template <std::size_t N>
std::optional<int> FindKind(const std::array<const char*, N>& names, std::string_view name)
{
    for (std::size_t kind = 0; kind < N; ++kind) {
        if (name == names[kind])
            return static_cast<int>(kind);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> PresentId(std::uint32_t id)
{
    if (id == kNoParamId)
        return std::nullopt;
    return id;
}

} // namespace

// ---- Owner face --------------------------------------------------------------------------

std::optional<float> BaseController::ProcessingLink::GetParamFloatValue(std::uint32_t paramId)
{
    const BaseParameter* param = mOwner.FindActiveParam(paramId);
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

bool BaseController::ProcessingLink::GetParamDataValue(std::uint32_t paramId, const void*& data, std::uint32_t& size)
{
    const BaseParameter* param = mOwner.FindActiveParam(paramId);
    if (param == nullptr || param->GetValue().IsFloat())
        return false;
    param->GetValue().GetData(data, size);
    return true;
}

IInstrumentDescriptors* BaseController::ProcessingLink::FindInstrumentDescriptors(std::uint32_t instrumentKey)
{
    if (!mOwner.mDescriptorTables)
        return nullptr;
    return mOwner.mDescriptorTables->Find(static_cast<std::int32_t>(instrumentKey));
}

std::uint32_t BaseController::ProcessingLink::GetSlotInstrumentKey(std::uint32_t slot)
{
    if (slot >= static_cast<std::uint32_t>(kNbSlots))
        return 0;
    const std::int32_t key = mOwner.mSlots[slot].mInstrumentKey;
    return key > 0 ? static_cast<std::uint32_t>(key) : 0;
}

std::string BaseController::ProcessingLink::GetInstrumentName(std::uint32_t instrumentKey)
{
    return JuceVelbrinLib::GetInstrumentFullName(instrumentKey, true);
}

std::optional<std::uint32_t> BaseController::ProcessingLink::GetReservedParamId(std::uint32_t slot,
                                                                                std::string_view reservedName)
{
    const int index = static_cast<int>(slot);
    if (const std::optional<int> kind = FindKind(ReservedParams::InternalNames(), reservedName))
        return PresentId(mOwner.GetReservedInternalId(*kind, index));
    if (const std::optional<int> kind = FindKind(ReservedParams::ExtraNames(), reservedName))
        return PresentId(mOwner.GetReservedExtraId(*kind, index));
    if (const std::optional<int> kind = FindKind(ReservedParams::VstNames(), reservedName))
        return PresentId(mOwner.GetReservedVstId(*kind, index));
    return std::nullopt;
}

std::optional<int> BaseController::ProcessingLink::OptionalKindOfController(std::uint32_t controller)
{
    for (std::size_t kind = 0; kind < kHelperControllers.size(); ++kind) {
        if (kHelperControllers[kind] == controller)
            return static_cast<int>(kind);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> BaseController::ProcessingLink::GetReservedControllerParamId(std::uint32_t lane,
                                                                                          std::uint32_t controller)
{
    const std::optional<int> kind = OptionalKindOfController(controller);
    if (!kind || lane >= static_cast<std::uint32_t>(kNbSlots))
        return std::nullopt;
    return mOwner.GetOptionalHelperId(*kind, static_cast<int>(lane));
}

bool BaseController::ProcessingLink::WantsFullReadBack(std::uint32_t slot)
{
    return mOwner.IsSlotGUIVisible(static_cast<int>(slot));
}

std::int32_t BaseController::ProcessingLink::GetPresetLoadingParamId(std::uint32_t slot)
{
    if (slot >= static_cast<std::uint32_t>(kNbSlots))
        return -1;
    const std::uint32_t id = mOwner.GetReservedExtraId(ReservedParams::kPresetLoading, static_cast<int>(slot));
    return id == kNoParamId ? -1 : static_cast<std::int32_t>(id);
}

bool BaseController::ProcessingLink::IsProcessingActive()
{
    return mOwner.mPlugInsMixer && mOwner.mPlugInsMixer->IsActive();
}

std::int32_t BaseController::ProcessingLink::GetInstanceState()
{
    // The "Instance State" items: active, inactive (the default), connected.
    const std::uint32_t id = mOwner.mInstanceStateId.load();
    const BaseParameter* param = id == kNoParamId ? nullptr : mOwner.FindActiveParam(id);
    if (param == nullptr || !param->GetValue().IsFloat())
        return 1;
    const std::size_t items = param->GetNbItems();
    if (items < 2)
        return 1;
    return static_cast<std::int32_t>(std::lround(param->GetValue().GetFloat() * static_cast<float>(items - 1)));
}

void BaseController::ProcessingLink::SetParamValueFromEngine(std::int32_t changeSource, std::uint32_t paramId,
                                                             float value)
{
    mOwner.SetParamValue(changeSource, paramId, ParamValue(value));
}

void BaseController::ProcessingLink::SetParamDataFromEngine(std::int32_t changeSource, std::uint32_t paramId,
                                                            const void* data, std::uint64_t size)
{
    mOwner.SetParamValue(changeSource, paramId, ParamValue(data, static_cast<std::size_t>(size)));
}

void BaseController::ProcessingLink::UpdateParamsFromEngineValues()
{
    mOwner.PushEngineValuesToParams();
}

// ---- A slot's values ---------------------------------------------------------------------

const BaseParameter* BaseController::SlotParameterSource::Find(std::uint32_t descriptorIndex) const
{
    return mOwner.FindBaseParam(MakeSlotParamId(GetSlotIndex(), descriptorIndex), mContext);
}

std::uint32_t BaseController::SlotParameterSource::GetInstrumentKey() const
{
    const std::int32_t key = mContext.mSlot != nullptr ? mContext.mSlot->mInstrumentKey : 0;
    return key > 0 ? static_cast<std::uint32_t>(key) : 0;
}

float BaseController::SlotParameterSource::GetFloatValue(std::uint32_t descriptorIndex) const
{
    const BaseParameter* param = Find(descriptorIndex);
    if (param == nullptr || !param->GetValue().IsFloat())
        return 0.0f;
    return param->GetValue().GetFloat();
}

bool BaseController::SlotParameterSource::GetDataValue(std::uint32_t descriptorIndex, const void*& data,
                                                       std::uint32_t& size) const
{
    const BaseParameter* param = Find(descriptorIndex);
    if (param == nullptr || param->GetValue().IsFloat())
        return false;
    param->GetValue().GetData(data, size);
    return true;
}

bool BaseController::SlotParameterSource::IsChanged(std::uint32_t descriptorIndex) const
{
    const BaseParameter* param = Find(descriptorIndex);
    return param != nullptr && param->IsChangePending();
}

} // namespace Velbrin::WrapperLib
