#include "wrapperlib/src/Params/PresetParamWrapper.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/VST3/IBaseController.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Velbrin::WrapperLib {

using JuceVelbrinLib::PresetData;

namespace {

constexpr const char* kChannel = "preset";

const ParamDescriptor& DefaultDescriptor()
{
    static const ParamDescriptor descriptor;
    return descriptor;
}

bool Has(const ParamDescriptor& descriptor, std::size_t flag)
{
    return descriptor.mFlags.test(flag);
}

bool IsDataDescriptor(const ParamDescriptor& descriptor)
{
    return !descriptor.mDefaultValue.IsFloat();
}

std::string BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    value.GetData(bytes, size);
    return std::string(static_cast<const char*>(bytes), size);
}

std::uint32_t MakeId(int slot, std::size_t index, bool internal)
{
    const auto local = static_cast<std::uint32_t>(index);
    return MakeSlotParamId(static_cast<std::uint32_t>(slot),
                           internal ? InternalParamIds::MakeInternalId(local) : local);
}

} // namespace

PresetParamWrapper::PresetParamWrapper(PresetManager* manager, IBaseController* controller)
    : IPresetParamWrapper(manager)
    , mPresetManager(manager)
    , mController(controller)
{
}

bool PresetParamWrapper::PassesFilter(const ParamDescriptor& descriptor) const
{
    return (static_cast<std::uint32_t>(descriptor.mFlags.to_ulong()) & mParamFilterMask) == mParamFilterMask;
}

std::vector<int> PresetParamWrapper::GetOperationSlots(int slot, int bank) const
{
    if (slot != 0)
        return {slot};
    std::vector<int> slots;
    for (int each = 0; each < static_cast<int>(kNbParamSlots); ++each) {
        if (mController && mController->GetSlotInstrumentKey(each, bank) != kNoInstrumentKey)
            slots.push_back(each);
    }
    return slots;
}

const InstrumentParamDesc* PresetParamWrapper::FindSlotDescriptors(int slot, int bank) const
{
    if (!mController || slot < 0 || slot >= static_cast<int>(kNbParamSlots))
        return nullptr;
    return TryFindInstrumentParamDesc(mController->GetSlotInstrumentKey(slot, bank));
}

const ParamDescriptor& PresetParamWrapper::GetDescriptor(std::uint32_t id, int bank) const
{
    const InstrumentParamDesc* descriptors = FindSlotDescriptors(static_cast<int>(GetSlotOfParamId(id)), bank);
    return descriptors ? descriptors->GetDescriptor(GetInstrumentLocalId(id)) : DefaultDescriptor();
}

void PresetParamWrapper::RemoveFilteredParams(PresetData& data, int slot, int bank)
{
    if (mParamFilterMask == 0)
        return;
    const InstrumentParamDesc* descriptors = FindSlotDescriptors(slot, bank);
    if (!descriptors)
        return;
    const auto removeUnfiltered = [&](const InstrumentParamDesc::DescriptorList& list) {
        for (const ParamDescriptor& descriptor : list) {
            if (PassesFilter(descriptor))
                continue;
            if (IsDataDescriptor(descriptor))
                data.mStringParameters.erase(descriptor.mName);
            else
                data.mParameters.erase(descriptor.mName);
        }
    };
    removeUnfiltered(descriptors->mVstParamDescriptors);
    removeUnfiltered(descriptors->mInternalParamDescriptors);
}

std::vector<std::uint32_t> PresetParamWrapper::GetParamIndices(int slot, int bank)
{
    std::vector<std::uint32_t> ids;
    const std::vector<int> slots = GetOperationSlots(slot, bank);
    std::size_t room = 0;
    for (const int each : slots) {
        if (const InstrumentParamDesc* descriptors = FindSlotDescriptors(each, bank))
            room += descriptors->mVstParamDescriptors.size() + descriptors->mInternalParamDescriptors.size();
    }
    ids.reserve(room);
    for (const int each : slots) {
        const InstrumentParamDesc* descriptors = FindSlotDescriptors(each, bank);
        if (!descriptors)
            continue;
        const auto& internal = descriptors->mInternalParamDescriptors;
        for (std::size_t index = 0; index < internal.size(); ++index) {
            if (mParamFilterMask == 0 || PassesFilter(internal[index]))
                ids.push_back(MakeId(each, index, true));
        }
        const auto& hostVisible = descriptors->mVstParamDescriptors;
        for (std::size_t index = 0; index < hostVisible.size(); ++index) {
            if (mParamFilterMask == 0 || PassesFilter(hostVisible[index]))
                ids.push_back(MakeId(each, index, false));
        }
    }
    return ids;
}

void PresetParamWrapper::StoreParamValue(PresetData& data, std::uint32_t id, int bank)
{
    const ParamDescriptor& descriptor = GetDescriptor(id, bank);
    const std::string key = MakeSlotParamName(GetSlotOfParamId(id), descriptor.mName);
    const bool internal = InternalParamIds::IsInternalParam(id);
    const BaseParameter* param = mController ? mController->FindLiveParam(id, bank) : nullptr;
    const bool macroDependent = Has(descriptor, ParamFlag::kSavedInPresetIfUserChangeMacro);

    if (internal && IsDataDescriptor(descriptor)) {
        const std::string bytes = param ? BytesOf(param->GetValue()) : std::string();
        if (Has(descriptor, ParamFlag::kOptimizeSave) && bytes == BytesOf(descriptor.mDefaultValue))
            data.mStringParameters.erase(key);
        else if (macroDependent && !mController->HasUserChangedMacros())
            data.mStringParameters.erase(key);
        else
            data.mStringParameters[key] = bytes;
        return;
    }

    float value = 0.0f;
    if (internal) {
        const std::string bytes = param ? BytesOf(param->GetValue()) : std::string();
        if (bytes.size() == sizeof(float))
            std::memcpy(&value, bytes.data(), sizeof(float));
    } else if (mController) {
        value = mController->GetParamFloat(id);
    }
    if ((Has(descriptor, ParamFlag::kOptimizeSave) && value == descriptor.GetDefaultFloat()) ||
        Has(descriptor, ParamFlag::kResetOnLoad)) {
        data.mParameters.erase(key);
    } else if (macroDependent) {
        if (mController && mController->HasUserChangedMacros())
            data.mParameters[key] = value;
        else
            data.mParameters.erase(key);
    } else {
        data.mParameters[key] = value;
    }
}

void PresetParamWrapper::FinishParamValue(PresetData& data, std::uint32_t id, int bank)
{
    const ParamDescriptor& descriptor = GetDescriptor(id, bank);
    ApplyValue(bank, MakeSlotParamName(GetSlotOfParamId(id), descriptor.mName), descriptor, data, id);
}

void PresetParamWrapper::ApplyParamValue(PresetData& data, std::uint32_t id, int bank)
{
    const ParamDescriptor& descriptor = GetDescriptor(id, bank);
    if (descriptor.mVersionedMappings.empty())
        return;
    const std::uint32_t slot = GetSlotOfParamId(id);
    UpgradeValue(data, descriptor, MakeSlotParamName(slot, descriptor.mName), static_cast<int>(slot));
}

bool PresetParamWrapper::ApplySlotData(PresetData& data, int slot, int bank)
{
    if (!mController)
        return false;
    PresetConversionContext context;
    context.mInstrumentKey = slot >= 0 && slot < static_cast<int>(kNbParamSlots)
                                 ? mController->GetSlotInstrumentKey(slot, bank)
                                 : kNoInstrumentKey;
    context.mPrefix = slot > 0 ? MakeSlotParamName(static_cast<std::uint32_t>(slot), "") : std::string();
    context.mSlot = slot;
    context.mPreset = &data;
    context.mSlotId = slot > 0 && static_cast<std::size_t>(slot) <= data.mSlots.size()
                          ? &data.mSlots[static_cast<std::size_t>(slot) - 1]
                          : &data.mId;
    return mController->ConvertVersionedPreset(context);
}

void PresetParamWrapper::ApplyValue(int bank, const std::string& key, const ParamDescriptor& descriptor,
                                    const PresetData& data, std::uint32_t id)
{
    const bool liveOptimize = bank == kLiveBank && Has(descriptor, ParamFlag::kOptimizeLoad);
    const auto liveEquals = [&](float value) {
        const BaseParameter* param = mController ? mController->FindLiveParam(id, bank) : nullptr;
        return param && param->GetValue().IsFloat() && param->GetValue().GetFloat() == value;
    };

    if (!IsDataDescriptor(descriptor)) {
        const auto stored = data.mParameters.find(key);
        float value = descriptor.GetDefaultFloat();
        if (stored != data.mParameters.end())
            value = Has(descriptor, ParamFlag::kResetOnLoad) ? descriptor.mResetValueNorm : stored->second;
        if (liveOptimize && liveEquals(value))
            return;
        SetValue(bank, id, descriptor, ParamValue(value));
        return;
    }

    const auto stored = data.mStringParameters.find(key);
    if (stored == data.mStringParameters.end()) {
        SetValue(bank, id, descriptor, descriptor.mDefaultValue);
        return;
    }
    const std::size_t expected = descriptor.mDefaultValue.GetSize();
    const std::string& bytes = stored->second;
    if (bytes.empty()) {
        SetValue(bank, id, descriptor, ParamValue(nullptr, expected));
        return;
    }
    if (bytes.size() == expected || Has(descriptor, ParamFlag::kVariableSize)) {
        SetValue(bank, id, descriptor, ParamValue(bytes.data(), bytes.size()));
        return;
    }
    if (bytes.size() > expected)
        VELBRIN_LOG_ERROR(kChannel, "Data size too big for parameter ", key, " in preset: ", data.mId.mName,
                          ", in bank: ", data.mId.mPack, ", expected:", expected, ", received: ", bytes.size());
    else
        VELBRIN_LOG_WARNING(kChannel, "Unexpected data size for parameter ", key, " in preset: ", data.mId.mName,
                            ", in bank: ", data.mId.mPack, ", expected:", expected, ", received: ", bytes.size());
    std::string fitted = bytes;
    fitted.resize(expected, '\0');
    SetValue(bank, id, descriptor, ParamValue(fitted.data(), fitted.size()));
}

void PresetParamWrapper::SetValue(int bank, std::uint32_t id, const ParamDescriptor& descriptor, ParamValue value)
{
    if (!mController)
        return;
    if (mChangeSource == ChangeSource::kProgrammatic) {
        mController->GetParamManager().SetParamValue(ChangeSource::kProgrammatic, id, value);
        return;
    }
    BaseParameter* param = mController->FindLiveParam(id, bank);
    if (!param)
        return;
    if (value.IsFloat() != descriptor.mDefaultValue.IsFloat())
        return;
    if (!Has(descriptor, ParamFlag::kVariableSize) && value.GetSize() > descriptor.mDefaultValue.GetSize())
        return;
    param->SetValue(std::move(value), mChangeSource, NotifyMode::kNever);
}

std::string PresetParamWrapper::GetParamDisplayName(std::uint32_t id)
{
    return GetDescriptor(id, kLiveBank).mDisplayName;
}

std::string PresetParamWrapper::GetParamName(std::uint32_t id)
{
    return GetDescriptor(id, kLiveBank).mName;
}

int PresetParamWrapper::GetParamPart(std::uint32_t id)
{
    return GetDescriptor(id, kLiveBank).mSingleId;
}

void PresetParamWrapper::UpgradeValue(PresetData& data, const ParamDescriptor& descriptor, const std::string& key,
                                      int slot)
{
    const auto stored = data.mParameters.find(key);
    if (stored == data.mParameters.end() || descriptor.mVersionedMappings.empty())
        return;
    float& value = stored->second;
    if (Has(descriptor, ParamFlag::kResetOnLoad))
        value = descriptor.mResetValueNorm;

    std::string versionText = data.mId.mVersion;
    if (slot > 0 && static_cast<std::size_t>(slot) <= data.mSlots.size())
        versionText = data.mSlots[static_cast<std::size_t>(slot) - 1].mVersion;
    if (versionText.empty())
        versionText = "0.0.0";
    const VersionTriple version = ParseVersionTriple(versionText);
    const auto& entries = descriptor.mVersionedMappings;

    if (descriptor.mIsDiscrete) {
        std::optional<std::string> text;
        for (const VersionedMapping& entry : entries) {
            if (version < entry.mVersion || !entry.mItemList || entry.mItemList->GetNbItems() == 0)
                continue;
            const auto count = static_cast<int>(entry.mItemList->GetNbItems());
            const int index = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
            text = entry.mItemList->mTexts[static_cast<std::size_t>(index)];
        }
        const ItemList* newest = entries.back().mItemList;
        if (text && newest) {
            const auto found = std::find(newest->mTexts.begin(), newest->mTexts.end(), *text);
            if (found != newest->mTexts.end()) {
                const std::size_t items = descriptor.GetNbItems();
                value = items > 1 ? static_cast<float>(found - newest->mTexts.begin()) / static_cast<float>(items - 1)
                                  : 0.0f;
                return;
            }
        }
        VELBRIN_LOG_ERROR(kChannel, "This preset [", data.mId.mName, "] Had value [", text.value_or(""),
                          "] for parameter [", descriptor.mName, "] which does not exist anymore.");
        value = descriptor.mDefaultValue.GetFloat();
        return;
    }

    std::optional<float> plain;
    for (const VersionedMapping& entry : entries) {
        if (!(version < entry.mVersion))
            plain = entry.mMapping.NormalizedToValue(value);
    }
    if (!plain) {
        VELBRIN_LOG_ERROR(kChannel, "Preset [", data.mId.mName, "] was saved with version '", versionText,
                          "', which is not found in versionned descriptor for param ", descriptor.mName);
        return;
    }
    const PotardRange& newest = entries.back().mMapping;
    const float low = std::min(newest.GetMin(), newest.GetMax());
    const float high = std::max(newest.GetMin(), newest.GetMax());
    value = newest.ValueToNormalized(std::clamp(*plain, low, high));
}

bool PresetParamWrapper::ApplyPresetData(PresetData& data, int slot, int bank)
{
    if (JuceVelbrinLib::IsMultiCapableInstrument(data.mId.mInstrumentId) && data.mId.mMode == 0)
        slot = 0;
    const std::vector<int> slots = GetOperationSlots(slot, bank);

    const bool childNamed = slot <= 0 || static_cast<std::size_t>(slot) > data.mSlots.size() ||
                            (!data.mSlots[static_cast<std::size_t>(slot) - 1].mName.empty() &&
                             !data.mSlots[static_cast<std::size_t>(slot) - 1].mPack.empty());
    if (childNamed) {
        for (const int each : slots) {
            const InstrumentParamDesc* descriptors = FindSlotDescriptors(each, bank);
            if (!descriptors)
                continue;
            for (const ParamDescriptor* descriptor : descriptors->mVersionedMappingParams)
                UpgradeValue(data, *descriptor, MakeSlotParamName(static_cast<std::uint32_t>(each), descriptor->mName),
                             each);
        }
        ApplySlotData(data, slot, bank);
    }

    if (mParamFilterMask == 0)
        return true;
    for (const int each : slots) {
        const std::int32_t key = mController ? mController->GetSlotInstrumentKey(each, bank) : kNoInstrumentKey;
        if (key == kNoInstrumentKey)
            continue;
        if (each == 0)
            mController->EnsureSlotParams(0, bank, key);
        const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
        if (!descriptors)
            continue;
        const auto applyList = [&](const InstrumentParamDesc::DescriptorList& list, bool internal) {
            for (std::size_t index = 0; index < list.size(); ++index) {
                if (!PassesFilter(list[index]))
                    continue;
                ApplyValue(bank, MakeSlotParamName(static_cast<std::uint32_t>(each), list[index].mName), list[index],
                           data, MakeId(each, index, internal));
            }
        };
        applyList(descriptors->mInternalParamDescriptors, true);
        applyList(descriptors->mVstParamDescriptors, false);
    }
    return true;
}

std::string PresetParamWrapper::GetVersionText(int instrumentKey)
{
    if (instrumentKey == kMainInstrumentKey)
        return JuceVelbrinLib::kProgramVersionText;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(instrumentKey);
    return descriptors ? descriptors->GetGeneratedVersion() : std::string();
}

} // namespace Velbrin::WrapperLib
