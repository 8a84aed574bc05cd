#include "wrapperlib/src/VST3/ProcessingDescriptorTable.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CLog.h"

namespace Velbrin::WrapperLib {

namespace {

EngineRouting RoutingOf(std::uint32_t transmission)
{
    switch (transmission) {
    case Transmission::kPreProcessor:
        return EngineRouting::PreProcessor;
    case Transmission::kShared:
        return EngineRouting::Shared;
    case Transmission::kNotTransmitted:
        return EngineRouting::NotSent;
    default:
        return EngineRouting::Processor;
    }
}

} // namespace

ProcessingParamDescriptor ProcessingDescriptorTable::MakeRecord(const ParamDescriptor& descriptor)
{
    ProcessingParamDescriptor record;
    record.mName = descriptor.mName;
    record.mProcessorParamName = descriptor.mProcessorParamName;
    record.mProcessorParamId = descriptor.mProcessorParamId;
    if (descriptor.mSecondProcessorParamId && *descriptor.mSecondProcessorParamId >= 0)
        record.mPreProcessorParamId = static_cast<std::uint32_t>(*descriptor.mSecondProcessorParamId);
    record.mRouting = RoutingOf(descriptor.mTransmission);
    record.mProcessorIndex = descriptor.mProcessorIndex;
    if (const ItemList* items = descriptor.mItemList) {
        record.mDiscrete = true;
        record.mItemCount = static_cast<std::uint32_t>(items->GetNbItems());
        record.mAutomaticProcessorValues = items->mImplicitValues;
        // Implicit values are the items' positions; the scaling back looks values up.
        record.mProcessorValues.resize(record.mItemCount);
        for (std::uint32_t i = 0; i < record.mItemCount; ++i) {
            record.mProcessorValues[i] = !items->mImplicitValues && i < items->mProcessorValues.size()
                                             ? static_cast<std::uint32_t>(items->mProcessorValues[i])
                                             : i;
        }
    }
    if (descriptor.mDefaultValue.IsFloat()) {
        record.mDefaultValue = descriptor.mDefaultValue.GetFloat();
    } else {
        record.mIsData = true;
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        descriptor.mDefaultValue.GetData(bytes, size);
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        if (first != nullptr)
            record.mDefaultData.assign(first, first + size);
        record.mMaxDataSize = size;
    }
    record.mVariableSize = descriptor.mFlags.test(ParamFlag::kVariableSize);
    record.mFlags = static_cast<std::uint32_t>(descriptor.mFlags.to_ulong());
    record.mDropOutputDataWhenPoolFull = descriptor.mCanLoseMessageFromProcessor;
    record.mMappable = descriptor.mMappingFlags.test(MappingFlag::kMappable);
    record.mMapsHostChanges = descriptor.mMappingFlags.test(MappingFlag::kMapAssignable);
    record.mStepCount = static_cast<std::int32_t>(descriptor.mNbMapping);
    return record;
}

ProcessingDescriptorTable::ProcessingDescriptorTable(InstrumentParamDesc& descriptors, std::int32_t key)
    : mSource(descriptors), mKey(key)
{
    for (std::size_t i = 0; i < descriptors.mVstParamDescriptors.size(); ++i) {
        mHost.push_back(MakeRecord(descriptors.mVstParamDescriptors[i]));
        mIndexByName.emplace(mHost.back().mName, static_cast<std::uint32_t>(i));
        if (mHost.back().mProcessorParamId >= 0)
            mIndexByEngineId[static_cast<std::uint32_t>(mHost.back().mProcessorParamId)] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < descriptors.mInternalParamDescriptors.size(); ++i) {
        const std::uint32_t index = InternalParamIds::MakeInternalId(static_cast<std::uint32_t>(i));
        mInternal.push_back(MakeRecord(descriptors.mInternalParamDescriptors[i]));
        mIndexByName.emplace(mInternal.back().mName, index);
        if (mInternal.back().mProcessorParamId >= 0)
            mIndexByEngineId[static_cast<std::uint32_t>(mInternal.back().mProcessorParamId)] = index;
    }
    for (const auto& [controller, index] : descriptors.mMidiCCParams) {
        if (controller >= 0 && index >= 0)
            mMidiBindings[static_cast<std::uint32_t>(controller)] = static_cast<std::uint32_t>(index);
    }
    if (descriptors.mFirstMIDIHelper != 0xFFFFFFFFu)
        mFirstHelper = static_cast<std::int32_t>(descriptors.mFirstMIDIHelper);
    for (std::size_t use = 0; use < mSendLists.size(); ++use) {
        for (std::size_t group = 0; group < mSendLists[use].size(); ++group) {
            for (const auto& [id, descriptor] : descriptors.mEngineLoadLists[group][use]) {
                (void)descriptor;
                if (const ProcessingParamDescriptor* record = GetDescriptor(id))
                    mSendLists[use][group].push_back({id, record});
            }
        }
    }
    for (const auto& [id, descriptor] : descriptors.mEngineListenerParams) {
        (void)descriptor;
        if (const ProcessingParamDescriptor* record = GetDescriptor(id))
            mReadBack.push_back({id, record});
    }
}

const ProcessingParamDescriptor* ProcessingDescriptorTable::GetDescriptor(std::uint32_t descriptorIndex) const
{
    return const_cast<ProcessingDescriptorTable*>(this)->Find(descriptorIndex);
}

ProcessingParamDescriptor* ProcessingDescriptorTable::Find(std::uint32_t descriptorIndex)
{
    const std::uint32_t position = InternalParamIds::GetParamIndex(descriptorIndex);
    auto& list = InternalParamIds::IsInternalParam(descriptorIndex) ? mInternal : mHost;
    return position < list.size() ? &list[position] : nullptr;
}

std::optional<std::uint32_t> ProcessingDescriptorTable::FindDescriptorIndex(std::string_view name) const
{
    const auto found = mIndexByName.find(std::string(name));
    if (found == mIndexByName.end())
        return std::nullopt;
    return found->second;
}

bool ProcessingDescriptorTable::SetDescriptorPlugInsBinding(std::uint32_t descriptorIndex,
                                                            std::optional<std::uint32_t> preProcessorId,
                                                            std::uint32_t engineId)
{
    ProcessingParamDescriptor* record = Find(descriptorIndex);
    std::optional<std::int32_t> second;
    if (preProcessorId)
        second = static_cast<std::int32_t>(*preProcessorId);
    if (!mSource.SetDescriptorPlugInsBinding(descriptorIndex, second, static_cast<std::int32_t>(engineId)) ||
        record == nullptr)
        return false;
    record->mProcessorParamId = static_cast<std::int32_t>(engineId);
    record->mPreProcessorParamId = preProcessorId;
    mIndexByEngineId[engineId] = descriptorIndex;
    if (preProcessorId)
        mIndexByEngineId[*preProcessorId] = descriptorIndex;
    return true;
}

bool ProcessingDescriptorTable::SetShouldBeSentToEngine(std::uint32_t descriptorIndex)
{
    ProcessingParamDescriptor* record = Find(descriptorIndex);
    if (!mSource.SetShouldBeSentToEngine(descriptorIndex) || record == nullptr)
        return false;
    record->mRouting = EngineRouting::NotSent;
    return true;
}

std::optional<std::uint32_t> ProcessingDescriptorTable::FindMidiBinding(std::uint32_t bindingKey) const
{
    const auto found = mMidiBindings.find(bindingKey);
    if (found == mMidiBindings.end())
        return std::nullopt;
    return found->second;
}

bool ProcessingDescriptorTable::EngineIndexToParamId(std::uint32_t slot, std::uint32_t engineIndex,
                                                     std::uint32_t& paramId) const
{
    const auto found = mIndexByEngineId.find(engineIndex);
    if (found == mIndexByEngineId.end() || GetDescriptor(found->second) == nullptr)
        return false;
    paramId = MakeSlotParamId(slot, found->second);
    return true;
}

const std::vector<IInstrumentDescriptors::Entry>& ProcessingDescriptorTable::GetSendList(std::uint32_t layer,
                                                                                          SendList list) const
{
    return mSendLists[layer == 0 ? 0 : 1][static_cast<std::size_t>(list)];
}

// ---- The set -----------------------------------------------------------------------------

ProcessingDescriptorTable* ProcessingDescriptorTables::Rebuild(std::int32_t key)
{
    if (key <= 0 || key >= kKeyLimit)
        return nullptr;
    InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (descriptors == nullptr)
        return nullptr;
    auto table = std::make_unique<ProcessingDescriptorTable>(*descriptors, key);
    ProcessingDescriptorTable* published = table.get();
    {
        std::lock_guard lock(mOwnedMutex);
        mOwned.push_back(std::move(table));
    }
    mTables[static_cast<std::size_t>(key)].store(published);
    return published;
}

ProcessingDescriptorTable* ProcessingDescriptorTables::Ensure(std::int32_t key)
{
    if (ProcessingDescriptorTable* table = Find(key))
        return table;
    return Rebuild(key);
}

ProcessingDescriptorTable* ProcessingDescriptorTables::Find(std::int32_t key) const
{
    if (key <= 0 || key >= kKeyLimit)
        return nullptr;
    return mTables[static_cast<std::size_t>(key)].load();
}

} // namespace Velbrin::WrapperLib
