// The controller's parameter lists: slot contexts over the two banks, creation of a
// slot's parameters from its instrument's descriptors, lookups by id and by reserved
// kind, listener registration, and the parameter-name export.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/CTiming.h"
#include "wrapperlib/src/VST3/IShellParameterAccess.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/ItemList.h"

#include "wrapperlib/src/Params/AsyncPresetLoader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamNamesFile.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/PresetManager.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"
#include "basictools/platform/KnownFolders.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < BaseController::kNbSlots;
}

std::string Unsigned(std::uint32_t id)
{
    return std::to_string(id);
}

} // namespace

// ---- Slots and banks ---------------------------------------------------------------------

int BaseController::GetActiveBank() const
{
    return mPresetManager && IsPresetLoaderThread() ? kAlternateBank : kLiveBank;
}

SlotData& BaseController::GetSlot(int slot, int bank)
{
    const std::size_t index = IsValidSlot(slot) ? static_cast<std::size_t>(slot) : 0;
    return bank == kAlternateBank ? mAltSlots[index] : mSlots[index];
}

SlotContext BaseController::GetSlotContext(int slot)
{
    return GetSlotContext(slot, GetActiveBank());
}

SlotContext BaseController::GetSlotContext(int slot, int bank)
{
    SlotContext context;
    if (!IsValidSlot(slot))
        return context;
    const bool alternate = bank == kAlternateBank;
    context.mSlot = &GetSlot(slot, bank);
    context.mVstParameters = alternate ? &mAltParameters : &parameters;
    context.mNotifier = mParameterNotifier.get();
    context.mSlotIndex = slot;
    context.mBank = alternate;
    return context;
}

std::int32_t BaseController::GetSlotInstrumentKey(int slot, int bank) const
{
    if (!IsValidSlot(slot))
        return kNoInstrumentKey;
    return (bank == kAlternateBank ? mAltSlots : mSlots)[static_cast<std::size_t>(slot)].mInstrumentKey;
}

std::int32_t BaseController::GetSlotInstrumentKey(int slot) const
{
    return GetSlotInstrumentKey(slot, GetActiveBank());
}

bool BaseController::IsSlotInUse(int slot) const
{
    return GetSlotInstrumentKey(slot) != kNoInstrumentKey;
}

bool BaseController::IsSlotGUIVisible(int slot) const
{
    return IsValidSlot(slot) && mSlotGUIVisible[static_cast<std::size_t>(slot)];
}

const InstrumentParamDesc* BaseController::DescriptorsOfSlot(int slot, int bank) const
{
    return TryFindInstrumentParamDesc(GetSlotInstrumentKey(slot, bank));
}

// ---- Creation ----------------------------------------------------------------------------

bool BaseController::CreateSlotParameters(const SlotContext& context, InternalParamIndexTable& tables,
                                          std::int32_t key)
{
    if (context.mSlot == nullptr)
        return false;
    SlotData& record = *context.mSlot;
    const int slot = context.mSlotIndex;
    if (key != kNoInstrumentKey && record.mInstrumentKey == key && !record.mInternalParameters.empty())
        return true;
    const int group = context.mBank ? ParameterNotifier::kAlternateGroup : ParameterNotifier::kLiveGroup;
    if (slot != 0)
        context.mNotifier->ClearSlot(static_cast<std::uint32_t>(slot), group);

    record.mInternalParameters.clear();
    const InstrumentParamDesc* descriptors = key != kNoInstrumentKey ? TryFindInstrumentParamDesc(key) : nullptr;
    if (descriptors) {
        CTiming timing("Add internal params", LogLevel::Info, "timing");
        record.mInternalParameters.reserve(descriptors->mInternalParamDescriptors.size());
        std::uint32_t index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors) {
            const std::uint32_t id =
                InternalParamIds::kInternalBit + static_cast<std::uint32_t>(slot) * kParamIdSlotStride + index++;
            auto param = std::make_unique<InternalParam>(
                id, descriptor.mDisplayName, descriptor.mIsDiscrete,
                descriptor.mItemList ? &descriptor.mItemList->mTexts : nullptr, descriptor.mUnit,
                descriptor.GetDefaultFloat(), context.mNotifier);
            param->InitValue(descriptor.mDefaultValue);
            record.mInternalParameters.push_back(std::move(param));
        }
    }

    if (slot == 0)
        context.mVstParameters->removeAll();
    else
        record.mVstParameters.clear();
    if (descriptors) {
        CTiming timing("Add vst params", LogLevel::Info, "timing");
        if (slot != 0)
            record.mVstParameters.reserve(descriptors->mVstParamDescriptors.size());
        std::uint32_t index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
            const std::uint32_t id = static_cast<std::uint32_t>(slot) * kParamIdSlotStride + index++;
            float defaultValue = 0.0f;
            if (descriptor.mDefaultValue.IsFloat())
                defaultValue = descriptor.mDefaultValue.GetFloat();
            else
                VELBRIN_LOG_ERROR("internal", "GetFloat called on a ParamValue containing data.");
            auto* param = new VstParam(id, descriptor.mIsDiscrete, descriptor.mDisplayName, descriptor.mUnit,
                                       defaultValue, descriptor.mVstFlags,
                                       descriptor.mItemList ? &descriptor.mItemList->mTexts : nullptr,
                                       Vst::kRootUnitId, descriptor.mMapping, context.mNotifier);
            if (slot == 0)
                context.mVstParameters->addParameter(param);
            else
                record.mVstParameters.push_back(owned(param));
        }
    }

    ReservedParams::FillSlotRow(tables, static_cast<std::uint32_t>(slot), descriptors ? key : kNoInstrumentKey);
    record.mInstrumentKey = key;
    return true;
}

void BaseController::EnsureSlotParams(int slot, int bank, std::int32_t instrumentId)
{
    if (!IsValidSlot(slot))
        return;
    SlotData& record = GetSlot(slot, bank);
    if (record.mInstrumentKey == instrumentId && !record.mInternalParameters.empty())
        return;
    CreateSlotParameters(GetSlotContext(slot, bank), GetInternalParamIds(bank), instrumentId);
}

// ---- Lookups -----------------------------------------------------------------------------

VstParam* BaseController::FindVstParam(std::uint32_t id, const SlotContext& context) const
{
    if (context.mSlot == nullptr || id == kNoParamId || InternalParamIds::IsInternalParam(id))
        return nullptr;
    const std::uint32_t slot = GetSlotOfParamId(id);
    const std::uint32_t index = GetIndexInSlot(id);
    if (slot != static_cast<std::uint32_t>(context.mSlotIndex))
        return nullptr;
    if (slot != 0) {
        if (index >= context.mSlot->mVstParameters.size())
            return nullptr;
        return context.mSlot->mVstParameters[index].get();
    }
    if (context.mVstParameters == nullptr || static_cast<int32>(index) >= context.mVstParameters->getParameterCount())
        return nullptr;
    return dynamic_cast<VstParam*>(context.mVstParameters->getParameterByIndex(static_cast<int32>(index)));
}

BaseParameter* BaseController::FindBaseParam(std::uint32_t id, const SlotContext& context) const
{
    if (context.mSlot == nullptr || id == kNoParamId)
        return nullptr;
    if (InternalParamIds::IsInternalParam(id)) {
        if (GetSlotOfParamId(id) != static_cast<std::uint32_t>(context.mSlotIndex))
            return nullptr;
        const std::uint32_t index = GetIndexInSlot(id);
        if (index >= context.mSlot->mInternalParameters.size())
            return nullptr;
        return context.mSlot->mInternalParameters[index].get();
    }
    return FindVstParam(id, context);
}

ParamInterface* BaseController::FindParam(std::uint32_t id, const SlotContext& context) const
{
    BaseParameter* param = FindBaseParam(id, context);
    if (param == nullptr)
        LogLookupFailure(id, context);
    return param;
}

void BaseController::LogLookupFailure(std::uint32_t id, const SlotContext& context) const
{
    const std::size_t internalCount = context.mSlot ? context.mSlot->mInternalParameters.size() : 0;
    const int32 vstCount = context.mVstParameters ? context.mVstParameters->getParameterCount() : 0;
    VELBRIN_LOG_ERROR("internal", "Param not found (wrong id) \n[LOG] ## inParamId = ", Unsigned(id),
                      "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = ",
                      Unsigned(InternalParamIds::GetParamIndex(id)),
                      "\n[LOG] ## inSlotData.mSlot->mInternalParameters.size() = ", internalCount,
                      "\n[LOG] ## inSlotData.mVstParameters->getParameterCount() = ", vstCount);
}

void BaseController::ThrowMissingInterface(std::uint32_t id) const
{
    VELBRIN_LOG_ERROR("internal", "paraminterface is null \n[LOG] ## inParamId = ", Unsigned(id),
                      "\n[LOG] ## InternalParamIds::IsInternalParam(inParamId) = ",
                      InternalParamIds::IsInternalParam(id) ? 1 : 0);
    throw std::out_of_range("ParamInterface " + Unsigned(id) + " not found");
}

ParamInterface& BaseController::GetParamInterface(std::uint32_t id)
{
    ParamInterface* param = nullptr;
    if (id != kNoParamId) {
        const int slot = static_cast<int>(GetSlotOfParamId(id));
        if (IsValidSlot(slot))
            param = FindParam(id, GetSlotContext(slot));
    }
    if (param == nullptr)
        ThrowMissingInterface(id);
    return *param;
}

const ParamInterface& BaseController::GetParamInterface(std::uint32_t id) const
{
    return const_cast<BaseController*>(this)->GetParamInterface(id);
}

ParamInterface* BaseController::GetParamInterfaceOrNull(std::uint32_t id)
{
    if (id == kNoParamId)
        return nullptr;
    const int slot = static_cast<int>(GetSlotOfParamId(id));
    if (!IsValidSlot(slot))
        return nullptr;
    return FindParam(id, GetSlotContext(slot));
}

BaseParameter* BaseController::FindLiveParam(std::uint32_t id, int bank)
{
    if (id == kNoParamId)
        return nullptr;
    const int slot = static_cast<int>(GetSlotOfParamId(id));
    if (!IsValidSlot(slot))
        return nullptr;
    return FindBaseParam(id, GetSlotContext(slot, bank));
}

BaseParameter* BaseController::FindActiveParam(std::uint32_t id) const
{
    if (id == kNoParamId)
        return nullptr;
    const int slot = static_cast<int>(GetSlotOfParamId(id));
    if (!IsValidSlot(slot))
        return nullptr;
    return FindBaseParam(id, const_cast<BaseController*>(this)->GetSlotContext(slot));
}

// ---- Listener registration ---------------------------------------------------------------

ParamInterface& BaseController::RegisterController(std::uint32_t id, IParamListener* listener)
{
    const int slot = id == kNoParamId ? -1 : static_cast<int>(GetSlotOfParamId(id));
    if (!IsValidSlot(slot))
        ThrowMissingInterface(id);
    const int bank = GetActiveBank();
    const SlotContext context = GetSlotContext(slot, bank);
    ParamInterface* param = FindParam(id, context);
    if (param == nullptr)
        ThrowMissingInterface(id);
    mParameterNotifier->AddListener(id, listener,
                                    bank == kAlternateBank ? ParameterNotifier::kAlternateGroup
                                                           : ParameterNotifier::kLiveGroup);
    return *param;
}

void BaseController::StopListening(std::uint32_t id, IParamListener* listener)
{
    if (listener != nullptr && listener->GetRegisteredNotifier(id) != nullptr)
        listener->StopListening(id);
}

void BaseController::LogRegistrationFailure(const char* idName, std::uint32_t id, int line,
                                            const char* function) const
{
    VELBRIN_LOG_TEXT("internal", LogLevel::Error, "\n[LOG] ## ", idName, " = ", Unsigned(id),
                     "\n[LOG] ## InternalParamIds::GetParamIndex(", idName, ") = ",
                     Unsigned(InternalParamIds::GetParamIndex(id)), VELBRIN_SOURCE_FILE, ":", line, " [ ",
                     function, " ] ");
}

void BaseController::UnregisterController(std::uint32_t id, IParamListener* listener)
{
    if (id == kNoParamId)
        return;
    const int slot = static_cast<int>(GetSlotOfParamId(id));
    if (IsValidSlot(slot) && FindBaseParam(id, GetSlotContext(slot)) != nullptr) {
        StopListening(id, listener);
        return;
    }
    LogRegistrationFailure("inParamId", id, __LINE__, "Velbrin::WrapperLib::BaseController::UnregisterController");
}

void BaseController::ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId)
{
    if (oldId != kNoParamId) {
        const int slot = static_cast<int>(GetSlotOfParamId(oldId));
        if (IsValidSlot(slot) && FindBaseParam(oldId, GetSlotContext(slot)) != nullptr)
            StopListening(oldId, listener);
        else
            LogRegistrationFailure("inOldParamId", oldId, __LINE__,
                                   "Velbrin::WrapperLib::BaseController::ChangeRegisteredController");
    }
    if (newId == kNoParamId)
        return;
    const int slot = static_cast<int>(GetSlotOfParamId(newId));
    if (IsValidSlot(slot) && FindBaseParam(newId, GetSlotContext(slot, kLiveBank)) != nullptr) {
        mParameterNotifier->AddListener(newId, listener, ParameterNotifier::kLiveGroup);
        return;
    }
    LogRegistrationFailure("inNewParamId", newId, __LINE__,
                           "Velbrin::WrapperLib::BaseController::ChangeRegisteredController");
}

int BaseController::AddListenerWithSource(std::uint32_t id, IParamListener* listener)
{
    if (id != kNoParamId)
        mParameterNotifier->AddListener(id, listener, ParameterNotifier::kLiveGroup);
    return mNextGuiChangeSource++;
}

// ---- Reserved parameters -----------------------------------------------------------------

std::uint32_t BaseController::GetReservedInternalId(int kind, int slot) const
{
    if (kind < 0 || kind >= ReservedParams::kInternalCount || !IsValidSlot(slot))
        return kNoParamId;
    return GetInternalParamIds(GetActiveBank()).mSlots[static_cast<std::size_t>(slot)].mThird[static_cast<std::size_t>(kind)];
}

std::uint32_t BaseController::GetReservedVstId(int kind, int slot) const
{
    if (kind < 0 || kind >= ReservedParams::kVstCount || !IsValidSlot(slot))
        return kNoParamId;
    return GetInternalParamIds(GetActiveBank()).mSlots[static_cast<std::size_t>(slot)].mSecond[static_cast<std::size_t>(kind)];
}

std::uint32_t BaseController::GetReservedExtraId(int kind, int slot) const
{
    if (kind < 0 || kind >= ReservedParams::kExtraCount || !IsValidSlot(slot))
        return kNoParamId;
    return GetInternalParamIds(GetActiveBank()).mSlots[static_cast<std::size_t>(slot)].mFirst[static_cast<std::size_t>(kind)];
}

std::optional<std::uint32_t> BaseController::GetOptionalHelperId(int kind, int slot) const
{
    if (kind < 0 || kind >= ReservedParams::kOptionalCount || !IsValidSlot(slot))
        return std::nullopt;
    return GetInternalParamIds(GetActiveBank()).mSlots[static_cast<std::size_t>(slot)].mOptional[static_cast<std::size_t>(kind)];
}

ParamInterface* BaseController::FindReservedInternal(int kind, int slot)
{
    const std::uint32_t id = GetReservedInternalId(kind, slot);
    return id == kNoParamId ? nullptr : FindBaseParam(id, GetSlotContext(slot));
}

ParamInterface* BaseController::FindReservedExtra(int kind, int slot)
{
    const std::uint32_t id = GetReservedExtraId(kind, slot);
    return id == kNoParamId ? nullptr : FindBaseParam(id, GetSlotContext(slot));
}

ParamInterface* BaseController::FindReservedVst(int kind, int slot)
{
    const std::uint32_t id = GetReservedVstId(kind, slot);
    return id == kNoParamId ? nullptr : FindBaseParam(id, GetSlotContext(slot));
}

void BaseController::SetReservedInternalValue(int kind, float value, int source)
{
    const std::uint32_t id = GetReservedInternalId(kind);
    if (id != kNoParamId)
        SetParamValue(source, id, ParamValue(value));
}

void BaseController::SetItemParamByName(std::uint32_t id, const std::string& itemName)
{
    const ParamDescriptor& descriptor = GetParamDescriptor(id);
    if (!descriptor.mItemList)
        return;
    if (const std::optional<double> value = ItemValue(descriptor.mItemList->mTexts, itemName))
        SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(static_cast<float>(*value)));
}

bool BaseController::ListenToReserved(std::uint32_t id, IParamListener* listener, bool listen)
{
    if (id == kNoParamId)
        return false;
    if (listen)
        RegisterController(id, listener);
    else
        StopListening(id, listener);
    return true;
}

bool BaseController::RegisterReservedInternal(int kind, int slot, IParamListener* listener)
{
    return ListenToReserved(GetReservedInternalId(kind, slot), listener, true);
}

bool BaseController::UnregisterReservedInternal(int kind, int slot, IParamListener* listener)
{
    return ListenToReserved(GetReservedInternalId(kind, slot), listener, false);
}

bool BaseController::RegisterReservedExtra(int kind, int slot, IParamListener* listener)
{
    return ListenToReserved(GetReservedExtraId(kind, slot), listener, true);
}

bool BaseController::UnregisterReservedExtra(int kind, int slot, IParamListener* listener)
{
    return ListenToReserved(GetReservedExtraId(kind, slot), listener, false);
}

ParamInterface* BaseController::GetReservedExtra(int kind, int slot)
{
    const std::uint32_t id = GetReservedExtraId(kind, slot);
    return id == kNoParamId ? nullptr : &GetParamInterface(id);
}

const ParamInterface* BaseController::GetReservedExtra(int kind, int slot) const
{
    return const_cast<BaseController*>(this)->GetReservedExtra(kind, slot);
}

ParamInterface& BaseController::GetReservedVst(int kind, int slot)
{
    const std::uint32_t id = GetReservedVstId(kind, slot);
    if (id == kNoParamId)
        throw std::out_of_range("ParamInterface for reserved vst " + ReservedParams::VstName(kind) + " not found");
    return GetParamInterface(id);
}

ParamInterface& BaseController::GetReservedInternal(int kind, int slot)
{
    const std::uint32_t id = GetReservedInternalId(kind, slot);
    if (id == kNoParamId)
        throw std::out_of_range("ParamInterface for reserved internal " + ReservedParams::InternalName(kind) +
                                " not found");
    return GetParamInterface(id);
}

const ParamInterface& BaseController::GetReservedVst(int kind, int slot) const
{
    return const_cast<BaseController*>(this)->GetReservedVst(kind, slot);
}

const ParamInterface& BaseController::GetReservedInternal(int kind, int slot) const
{
    return const_cast<BaseController*>(this)->GetReservedInternal(kind, slot);
}

bool BaseController::HasReservedVst(int kind, int slot) const
{
    return GetReservedVstId(kind, slot) != kNoParamId;
}

bool BaseController::HasReservedInternal(int kind, int slot) const
{
    return GetReservedInternalId(kind, slot) != kNoParamId;
}

// ---- Values ------------------------------------------------------------------------------

float BaseController::GetParamFloat(std::uint32_t id)
{
    const BaseParameter* param = FindActiveParam(id);
    if (param == nullptr || !param->GetValue().IsFloat())
        return -1.0f;
    return param->GetValue().GetFloat();
}

std::optional<std::pair<const void*, std::size_t>> BaseController::GetParamData(std::uint32_t id)
{
    const BaseParameter* param = FindActiveParam(id);
    if (param == nullptr || param->GetValue().IsFloat())
        return std::nullopt;
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    param->GetValue().GetData(bytes, size);
    return std::make_pair(bytes, static_cast<std::size_t>(size));
}

std::optional<float> BaseController::GetParamFloatInContext(std::uint32_t id, const SlotContext& context) const
{
    const BaseParameter* param = FindBaseParam(id, context);
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

float BaseController::GetParamFloatAndModified(std::uint32_t id, bool& modified)
{
    modified = false;
    const BaseParameter* param = FindActiveParam(id);
    if (param == nullptr || !param->GetValue().IsFloat())
        return -1.0f;
    modified = param->IsChangePending();
    return param->GetValue().GetFloat();
}

IParametersModifier::RawValue BaseController::GetParamRawValue(std::uint32_t id, bool& modified) const
{
    modified = false;
    RawValue raw;
    const BaseParameter* param = FindActiveParam(id);
    if (param == nullptr)
        return raw;
    const ParamValue& value = param->GetValue();
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    value.GetData(bytes, size);
    raw.mKind = value.IsFloat() ? 4 : value.GetKind();
    raw.mData = bytes;
    modified = param->IsChangePending();
    return raw;
}

IParametersModifier::RawValue BaseController::GetParamRawValue(std::uint32_t id) const
{
    bool modified = false;
    return GetParamRawValue(id, modified);
}

bool BaseController::GetVstParamInfo(std::uint32_t id, bool& isList, std::size_t& nbItems, std::string& name)
{
    if (id == kNoParamId || InternalParamIds::IsInternalParam(id))
        return false;
    const int slot = static_cast<int>(GetSlotOfParamId(id));
    if (!IsValidSlot(slot))
        return false;
    const VstParam* param = FindVstParam(id, GetSlotContext(slot));
    if (param == nullptr)
        return false;
    isList = param->IsDiscrete();
    nbItems = param->GetNbItems();
    name = param->GetDisplayName();
    return true;
}

// ---- Descriptors -------------------------------------------------------------------------

const ParamDescriptor& BaseController::DescriptorOf(std::uint32_t id) const
{
    if (id == kNoParamId)
        return mDefaultParam;
    const std::uint32_t slot = GetSlotOfParamId(id);
    if (slot >= static_cast<std::uint32_t>(kNbSlots))
        return mDefaultParam;
    const InstrumentParamDesc* descriptors = DescriptorsOfSlot(static_cast<int>(slot), GetActiveBank());
    if (!descriptors)
        return mDefaultParam;
    const std::uint32_t local = GetInstrumentLocalId(id);
    const std::size_t index = GetIndexInSlot(id);
    const auto& list = InternalParamIds::IsInternalParam(id) ? descriptors->mInternalParamDescriptors
                                                             : descriptors->mVstParamDescriptors;
    if (index >= list.size())
        return mDefaultParam;
    return descriptors->GetDescriptor(local);
}

const ParamDescriptor& BaseController::GetParamDescriptor(std::uint32_t id) const
{
    return DescriptorOf(id);
}

bool BaseController::HasParam(int slot, const std::string& name) const
{
    const InstrumentParamDesc* descriptors = IsValidSlot(slot) ? DescriptorsOfSlot(slot) : nullptr;
    return descriptors && descriptors->FindParamIndexByName(name).has_value();
}

namespace {

// The descriptor of a name in a slot's instrument, or null.
const ParamDescriptor* NamedDescriptor(const InstrumentParamDesc* descriptors, const std::string& name)
{
    if (!descriptors)
        return nullptr;
    const std::optional<std::int32_t> id = descriptors->FindParamIndexByName(name);
    if (!id)
        return nullptr;
    return &descriptors->GetDescriptor(static_cast<std::uint32_t>(*id));
}

bool FlagQuery(const ParamDescriptor* descriptor, std::size_t flag, float& defaultValue)
{
    if (!descriptor)
        return false;
    if (descriptor->mDefaultValue.IsFloat())
        defaultValue = descriptor->mDefaultValue.GetFloat();
    return descriptor->mFlags.test(flag);
}

} // namespace

bool BaseController::IsParamOptimizeSave(const std::string& name, float& defaultValue, int slot) const
{
    return FlagQuery(NamedDescriptor(IsValidSlot(slot) ? DescriptorsOfSlot(slot) : nullptr, name),
                     ParamFlag::kOptimizeSave, defaultValue);
}

bool BaseController::IsParamSavedInState(const std::string& name, float& defaultValue, int slot) const
{
    return FlagQuery(NamedDescriptor(IsValidSlot(slot) ? DescriptorsOfSlot(slot) : nullptr, name),
                     ParamFlag::kSavedInState, defaultValue);
}

bool BaseController::IsParamSavedInPreset(const std::string& name, float& defaultValue, int slot) const
{
    const ParamDescriptor* descriptor = NamedDescriptor(IsValidSlot(slot) ? DescriptorsOfSlot(slot) : nullptr, name);
    if (descriptor && descriptor->mFlags.test(ParamFlag::kSavedInPresetIfUserChangeMacro))
        return false;
    return FlagQuery(descriptor, ParamFlag::kSavedInPreset, defaultValue);
}

bool BaseController::IsParamResetOnLoad(const std::string& name, int slot) const
{
    float unused = 0.0f;
    return FlagQuery(NamedDescriptor(IsValidSlot(slot) ? DescriptorsOfSlot(slot) : nullptr, name),
                     ParamFlag::kResetOnLoad, unused);
}

// ---- Parameter services of the views -----------------------------------------------------

void BaseController::SetParamTitle(std::uint32_t id, const std::string& title)
{
    BaseParameter* param = FindActiveParam(id);
    if (param == nullptr)
        return;
    const std::string wanted = title.empty() ? DescriptorOf(id).mDisplayName : title;
    if (param->GetDisplayName() == wanted)
        return;
    param->SetDisplayName(wanted);
    if (mInitialized && !InternalParamIds::IsInternalParam(id) && componentHandler != nullptr)
        componentHandler->restartComponent(Vst::kParamTitlesChanged);
}

void BaseController::SetParamDefaultValue(std::uint32_t id, float value)
{
    if (BaseParameter* param = FindActiveParam(id)) {
        param->SetDefaultValue(value);
        if (auto* vst = dynamic_cast<VstParam*>(param))
            vst->getInfo().defaultNormalizedValue = value;
    }
}

ParamValue BaseController::ConvertParamValue(std::uint32_t id, const ParamValue& value)
{
    if (!value.IsFloat())
        return value;
    const ParamDescriptor& descriptor = DescriptorOf(id);
    if (descriptor.mName.empty())
        return value;
    return ParamValue(descriptor.mMapping.NormalizedToValue(value.GetFloat()));
}

void BaseController::SetParamMapping(std::uint32_t id, const MappingTools::PotardRange& mapping)
{
    if (auto* vst = dynamic_cast<VstParam*>(FindActiveParam(id)))
        vst->SetMapping(mapping);
    ParamDescriptor& descriptor = const_cast<ParamDescriptor&>(DescriptorOf(id));
    if (&descriptor != &mDefaultParam)
        descriptor.mMapping = mapping;
}

void BaseController::SetParamUnit(std::uint32_t id, const std::string& unit)
{
    if (BaseParameter* param = FindActiveParam(id))
        param->SetUnit(unit);
    ParamDescriptor& descriptor = const_cast<ParamDescriptor&>(DescriptorOf(id));
    if (&descriptor != &mDefaultParam)
        descriptor.mUnit = unit;
}

bool BaseController::IsViewOrLoadingActive() const
{
    for (const SlotData& slot : mSlots) {
        if (slot.mViewFlag)
            return true;
    }
    return mPresetLoading.load() || mBusy != 0;
}

bool BaseController::GetPresetManagerFlag() const
{
    return mPresetManager && mPresetManager->GetStoredFlag();
}

// ---- Exports -----------------------------------------------------------------------------

bool BaseController::ExportParamNames(const std::string& path, int slot)
{
    if (slot < 0 || slot > 2)
        return false;
    const std::int32_t key = GetSlotInstrumentKey(slot, kLiveBank);
    std::string target = path;
    if (target.empty()) {
        std::string desktop;
        if (!GetKnownFolderPath(KnownFolder::Desktop, desktop))
            return false;
        const std::string name = JuceVelbrinLib::GetInstrumentName(static_cast<std::uint32_t>(key));
        try {
            target = desktop + "/" + MakeParamNamesFileName(name);
        } catch (const std::exception& error) {
            VELBRIN_LOG_ERROR("internal", "[BaseController] no parameter-name file for ", name, ": ", error.what());
            return false;
        }
    }
    return WriteParamNamesXml(target, key);
}

bool BaseController::DumpParameters(const std::string& path, int slot, bool includeHelpers)
{
    if (!IsValidSlot(slot))
        return false;
    VELBRIN_LOG_NOTICE("gui", "Parameters Infos");
    const InstrumentParamDesc* descriptors = DescriptorsOfSlot(slot, kLiveBank);
    std::ostringstream text;
    const auto record = [&](const ParamDescriptor& descriptor, std::uint32_t id) {
        float value = 0.0f;
        if (const BaseParameter* param = FindBaseParam(id, GetSlotContext(slot, kLiveBank)))
            value = param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
        std::ostringstream number;
        number << value;
        text << "Param: " << std::left << std::setw(20) << descriptor.mName << " - Id:" << std::setw(20)
             << static_cast<std::int32_t>(id) << " - Val: " << std::setw(20) << number.str() << "\n";
        if (descriptor.mItemList) {
            for (const std::string& item : descriptor.mItemList->mTexts)
                text << " ---- " << item << "\n";
        }
    };
    if (descriptors) {
        std::uint32_t index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
            const std::uint32_t id = MakeSlotParamId(static_cast<std::uint32_t>(slot), index++);
            if (!includeHelpers && descriptor.mName.find("MIDI CC helper ") != std::string::npos)
                continue;
            record(descriptor, id);
        }
        index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors)
            record(descriptor, MakeSlotParamId(static_cast<std::uint32_t>(slot), InternalParamIds::MakeInternalId(index++)));
    }
    const bool written = WriteFileAtomically(path, text.str());
    VELBRIN_LOG_NOTICE("gui", "Parameters Infos Done");
    return written;
}

} // namespace Velbrin::WrapperLib
