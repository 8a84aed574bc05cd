#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace Velbrin::WrapperLib
{

namespace
{
constexpr char kBacktick = '`';
constexpr const char* kPresetLoadingName = "PresetLoading";
constexpr const char* kAllSoundsOffName = "VST3_CtrlAllSoundsOff";

std::optional<std::uint32_t> FindId(const PlugInHandler::NameToIdMap& table, const std::string& name)
{
    const auto entry = table.find(name);
    if (entry == table.end())
        return std::nullopt;
    return entry->second;
}

// Storage for a read-back value: its current value, with room for data.
void FillReadBackValue(PlugInsManager::ReadBackEntry& entry, const ProcessingParamDescriptor& descriptor,
                       const ISlotParameterSource& source)
{
    entry.mIsData = descriptor.mIsData;
    if (!entry.mIsData)
    {
        entry.mFloat = source.GetFloatValue(entry.mDescriptorIndex);
        entry.mSize = sizeof(float);
        return;
    }
    const void* data = nullptr;
    std::uint32_t size = 0;
    source.GetDataValue(entry.mDescriptorIndex, data, size);
    const std::size_t capacity = std::max<std::size_t>({size, 16, static_cast<std::size_t>(descriptor.mMaxDataSize)});
    entry.mData.assign(capacity, 0);
    if (data != nullptr && size > 0)
        std::memcpy(entry.mData.data(), data, size);
    entry.mSize = size;
}
} // namespace

bool PlugInsManager::NotFoundInEngine(IInstrumentDescriptors& table, std::uint32_t descriptorIndex,
                                      const ProcessingParamDescriptor& descriptor, const PlugInHandler& handler)
{
    const bool shared = descriptor.mRouting == EngineRouting::Shared;
    if (!shared || (descriptor.mPreProcessorParamId.has_value() && descriptor.mProcessorParamId != -1))
    {
        bool builtIn = false;
        if ((descriptorIndex & kInternalParamBit) != 0)
        {
            const std::int64_t position = descriptorIndex & ~kInternalParamBit;
            builtIn = position >= static_cast<std::int64_t>(table.GetInternalCount()) - 60;
        }
        else
        {
            const std::int32_t firstHelper = table.GetFirstMIDICCHelperIndex();
            const std::int64_t limit =
                (firstHelper >= 0 ? firstHelper : static_cast<std::int64_t>(table.GetHostCount())) - 94;
            builtIn = static_cast<std::int64_t>(descriptorIndex) >= limit;
        }
        if (builtIn)
        {
            table.SetShouldBeSentToEngine(descriptorIndex);
            return true;
        }
        VELBRIN_LOG("parameters", LogLevel::Error, "param ", kBacktick, descriptor.mProcessorParamName, kBacktick,
                    " not found in the engine ", kBacktick, handler.GetName(), kBacktick,
                    ". Meaning VST not recognized");
        return false;
    }
    const std::string preId =
        descriptor.mPreProcessorParamId.has_value() ? std::to_string(*descriptor.mPreProcessorParamId) : "nullop";
    VELBRIN_LOG("parameters", LogLevel::Error, "param ", kBacktick, descriptor.mProcessorParamName, kBacktick,
                " with flag ", kBacktick, "SharedByPreAndProcessor", kBacktick, " not found in the engine ", kBacktick,
                handler.GetName(), kBacktick, ". PreProcessorParamId is: ", kBacktick, preId, kBacktick,
                ". ProcessorParamId is: ", kBacktick, descriptor.mProcessorParamId, kBacktick);
    return false;
}

bool PlugInsManager::InitBindingParamId(SlotRecord& slot, std::uint32_t paramId, std::uint32_t slotIndex,
                                        std::uint32_t descriptorIndex, IInstrumentDescriptors& table,
                                        const ISlotParameterSource&)
{
    if (slotIndex >= GetSlotCount())
    {
        VELBRIN_LOG("parameters", LogLevel::Error, "InitBindingParamId: slot id out of range: ", slotIndex);
        return false;
    }
    const ProcessingParamDescriptor* found = table.GetDescriptor(descriptorIndex);
    if (found == nullptr)
        return false;
    const ProcessingParamDescriptor descriptor = *found;
    PlugInHandler* handler = slot.mHandler.get();
    if (handler == nullptr || slot.mProcessorIndex != descriptor.mProcessorIndex)
        return true;
    if (descriptor.mRouting == EngineRouting::NotSent)
        return true;
    if (descriptor.mProcessorParamName.empty())
    {
        VELBRIN_LOG("parameters", LogLevel::Error, "the parameter ", descriptor.mName,
                    " did not provide processor_paramname informations and can't be connected");
        return true;
    }
    if (descriptor.mProcessorParamName == kPresetLoadingName)
    {
        table.SetShouldBeSentToEngine(descriptorIndex);
        return true;
    }

    PrePlugInHandler* preHandler = mPreHandler.get();
    std::optional<std::uint32_t> preProcessorId;
    std::uint32_t engineId = 0;
    if (descriptor.mRouting == EngineRouting::PreProcessor)
    {
        if (preHandler == nullptr)
        {
            VELBRIN_LOG("internal", LogLevel::Error, "could not set bindinginfo of the descriptor ");
            return false;
        }
        const auto id = FindId(preHandler->GetNameToIdMap(), descriptor.mProcessorParamName);
        if (!id.has_value())
            return NotFoundInEngine(table, descriptorIndex, descriptor, *preHandler);
        engineId = *id;
    }
    else
    {
        const auto id = FindId(handler->GetNameToIdMap(), descriptor.mProcessorParamName);
        if (!id.has_value())
            return NotFoundInEngine(table, descriptorIndex, descriptor,
                                    preHandler != nullptr ? static_cast<const PlugInHandler&>(*preHandler) : *handler);
        engineId = *id;
        if (descriptor.mRouting == EngineRouting::Shared && preHandler != nullptr)
        {
            preProcessorId = FindId(preHandler->GetNameToIdMap(), descriptor.mProcessorParamName);
            if (!preProcessorId.has_value())
                return NotFoundInEngine(table, descriptorIndex, descriptor, *preHandler);
            preHandler->SetSharedParamLink(*preProcessorId, engineId);
        }
    }
    if (!table.SetDescriptorPlugInsBinding(descriptorIndex, preProcessorId, engineId))
    {
        VELBRIN_LOG("internal", LogLevel::Error, "could not set bindinginfo of the descriptor ");
        return false;
    }
    const ProcessingParamDescriptor* bound = table.GetDescriptor(descriptorIndex);
    if (bound == nullptr)
        return false;
    if ((bound->mFlags & DescriptorFlags::kNoInitialValue) != 0)
        return true;

    if (!bound->mIsData)
    {
        std::optional<float> value = bound->mDefaultValue;
        if (mOwner != nullptr)
            value = mOwner->GetParamFloatValue(paramId);
        if (!value.has_value())
            return false;
        const PlugInHandler& packetHandler =
            bound->mRouting == EngineRouting::PreProcessor && preHandler != nullptr
                ? static_cast<const PlugInHandler&>(*preHandler)
                : *handler;
        ParameterPacket packet;
        const bool made = packetHandler.CreateParameterPacket(*bound, *value, packet);
        const bool set = made && handler->SetParameterValue(*bound, packet.mValue);
        if (made && set)
            return true;
        VELBRIN_LOG("parameters", LogLevel::Warning, "set parameter failed for param ", bound->mName, " param id ",
                    paramId);
        return false;
    }

    const void* data = bound->mDefaultData.data();
    std::uint32_t size = static_cast<std::uint32_t>(bound->mDefaultData.size());
    if (mOwner != nullptr && !mOwner->GetParamDataValue(paramId, data, size))
    {
        data = bound->mDefaultData.data();
        size = static_cast<std::uint32_t>(bound->mDefaultData.size());
    }
    bool set = true;
    std::uint32_t length = size;
    set = handler->SetParameterData(engineId, data, &length) && set;
    if (bound->mRouting != EngineRouting::PreProcessor && preProcessorId.has_value())
    {
        length = size;
        set = handler->SetParameterData(*preProcessorId, data, &length) && set;
    }
    if (!set)
    {
        VELBRIN_LOG("parameters", LogLevel::Warning, "set parameter data failed for param ", bound->mName,
                    " param id ", paramId);
        return false;
    }
    return true;
}

bool PlugInsManager::BindSlotParameters(SlotRecord& slot, const ISlotParameterSource& source)
{
    if (!slot.mNeedsBinding)
        return true;
    slot.mNeedsBinding = false;
    IInstrumentDescriptors* table = mOwner != nullptr ? mOwner->FindInstrumentDescriptors(source.GetInstrumentKey())
                                                      : nullptr;
    if (table == nullptr)
        return false;
    const std::uint32_t slotIndex = source.GetSlotIndex();
    bool result = true;
    for (std::uint32_t i = 0; i < table->GetInternalCount(); ++i)
        result = InitBindingParamId(slot, MakeSlotParamId(slotIndex, kInternalParamBit | i), slotIndex,
                                    kInternalParamBit | i, *table, source) &&
                 result;
    for (std::uint32_t i = 0; i < table->GetHostCount(); ++i)
        result = InitBindingParamId(slot, MakeSlotParamId(slotIndex, i), slotIndex, i, *table, source) && result;
    return result;
}

bool PlugInsManager::LoadPresetInSlot(SlotRecord& slot, std::uint32_t layer, const ISlotParameterSource& source,
                                      const PresetNotification& notification)
{
    PlugInHandler* handler = slot.mHandler.get();
    if (handler == nullptr)
        return true;
    const std::uint32_t slotIndex = source.GetSlotIndex();
    IInstrumentDescriptors* table = mOwner != nullptr ? mOwner->FindInstrumentDescriptors(source.GetInstrumentKey())
                                                      : nullptr;

    // Raise the processor's preset-loading parameter around the application.
    std::optional<ProcessingParamDescriptor> presetLoading;
    const std::int32_t presetLoadingId = mOwner != nullptr ? mOwner->GetPresetLoadingParamId(slotIndex) : -1;
    if (presetLoadingId != -1 && table != nullptr)
        if (const ProcessingParamDescriptor* descriptor =
                table->GetDescriptor(GetInstrumentLocalId(static_cast<std::uint32_t>(presetLoadingId))))
            if (const auto engineId = FindId(handler->GetNameToIdMap(), descriptor->mProcessorParamName))
            {
                presetLoading = *descriptor;
                presetLoading->mProcessorParamId = static_cast<std::int32_t>(*engineId);
                presetLoading->mPreProcessorParamId = handler->FindPreProcessorParamId(descriptor->mProcessorParamName);
                handler->SetParameterValue(*presetLoading, 1.0f);
            }

    // Silence what sounds before the new values arrive.
    bool result = true;
    if (table != nullptr)
        if (const auto allSoundsOff = table->FindDescriptorIndex(kAllSoundsOffName))
            if (const ProcessingParamDescriptor* descriptor = table->GetDescriptor(*allSoundsOff))
                if (const auto engineId = FindId(handler->GetNameToIdMap(), descriptor->mProcessorParamName))
                {
                    if (descriptor->mProcessorParamId < 0 || !descriptor->mPreProcessorParamId.has_value())
                        result = table->SetDescriptorPlugInsBinding(
                            *allSoundsOff, handler->FindPreProcessorParamId(descriptor->mProcessorParamName),
                            *engineId);
                    if (const ProcessingParamDescriptor* bound = table->GetDescriptor(*allSoundsOff))
                    {
                        handler->SetParameterValue(*bound, 1.0f);
                        handler->SetParameterValue(*bound, 0.0f);
                    }
                }

    result = BindSlotParameters(slot, source) && result;
    if (slotIndex < mLiveTables.size() && mLiveTables[slotIndex].mProcessorIndex != slot.mProcessorIndex)
        BuildReadBackTables(source, slot.mProcessorIndex, *handler);
    SendPresetValues(source, *handler, layer, notification);
    if (presetLoading.has_value())
        handler->SetParameterValue(*presetLoading, 0.0f);
    handler->Reset();
    if (result)
        VELBRIN_LOG("parameters", LogLevel::Notice, "[XML] Binding between vst3 and engine parameters OK");
    else
        VELBRIN_LOG("parameters", LogLevel::Notice,
                    "[XML] Binding between vst3 and engine parameters FAILED for slot ", slotIndex);
    if (handler->IsInitialised() && slotIndex < kMaxSlots)
        RunSettlingBlock(slotIndex, *handler);
    return result;
}

void PlugInsManager::RunSettlingBlock(std::uint32_t slot, PlugInHandler& handler)
{
    const Processor::Info_V5& info = handler.GetInfo();
    const std::uint32_t samples = std::max<std::uint32_t>(info.mBufferSize, 1);
    auto size = [samples](BufferPool& pool, std::uint32_t channels) {
        pool.mBuffers.assign(channels, std::vector<float>(samples, 0.0f));
        pool.mPointers.clear();
        for (auto& buffer : pool.mBuffers)
            pool.mPointers.push_back(buffer.data());
    };
    auto& pools = mBufferPools[slot];
    size(pools[0], info.mInputChannelCount);
    size(pools[1], info.mOutputChannelCount);
    size(pools[2], info.mAuxBufferCount);

    VelbrinProcessData data{};
    data.mContext.mOffline = 1;
    data.mContext.mSampleRate = mSampleRate.load();
    data.mContext.mTempo = 120.0f;
    data.mContext.mPlaying = 0;
    data.mContextV3.mContext = data.mContext;
    data.mInputs = pools[0].mPointers.empty() ? nullptr : pools[0].mPointers.data();
    data.mInputChannelCount = info.mInputChannelCount;
    data.mOutputs = pools[1].mPointers.empty() ? nullptr : pools[1].mPointers.data();
    data.mOutputChannelCount = info.mOutputChannelCount;
    data.mFeedbackSources = pools[2].mPointers.empty() ? nullptr : pools[2].mPointers.data();
    data.mFeedbackCount = info.mAuxBufferCount;
    data.mSampleCount = samples;
    handler.Process(data);
}

void PlugInsManager::SendPresetValues(const ISlotParameterSource& source, PlugInHandler& handler, std::uint32_t layer,
                                      const PresetNotification& notification)
{
    notification();
    IInstrumentDescriptors* table = mOwner != nullptr ? mOwner->FindInstrumentDescriptors(source.GetInstrumentKey())
                                                      : nullptr;
    if (table == nullptr)
    {
        notification();
        notification();
        return;
    }
    const std::uint32_t listLayer = layer == 0 ? 0 : 1;
    struct FloatEntry
    {
        const ProcessingParamDescriptor* mDescriptor;
        float mValue;
    };
    struct DataEntry
    {
        std::uint32_t mSize;
        const void* mData;
        std::uint32_t mProcessorId;
    };
    std::vector<FloatEntry> floats;
    std::vector<DataEntry> data;
    auto collectFloats = [&](IInstrumentDescriptors::SendList kind) {
        for (const auto& entry : table->GetSendList(listLayer, kind))
        {
            const ProcessingParamDescriptor& descriptor = *entry.mDescriptor;
            if ((descriptor.mFlags & DescriptorFlags::kSendWhenChangedOnly) != 0 &&
                !source.IsChanged(entry.mDescriptorIndex) && mSendAll == 0)
                continue;
            float value = source.GetFloatValue(entry.mDescriptorIndex);
            if (descriptor.mDiscrete)
                PlugInHandler::ScaleParamValueToIProcessor(
                    descriptor, value, handler.GetValueCount(static_cast<std::uint32_t>(descriptor.mProcessorParamId)),
                    value);
            floats.push_back({&descriptor, value});
        }
    };
    collectFloats(IInstrumentDescriptors::SendList::InternalFloat);
    for (const auto& entry : table->GetSendList(listLayer, IInstrumentDescriptors::SendList::Data))
    {
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        if (!source.GetDataValue(entry.mDescriptorIndex, bytes, size))
            continue;
        data.push_back({size, bytes, static_cast<std::uint32_t>(entry.mDescriptor->mProcessorParamId)});
    }
    collectFloats(IInstrumentDescriptors::SendList::HostFloat);
    notification();
    for (DataEntry& entry : data)
        handler.SetParameterData(entry.mProcessorId, entry.mData, &entry.mSize);
    for (const FloatEntry& entry : floats)
        handler.SetParameterValue(*entry.mDescriptor, entry.mValue);
    notification();
}

void PlugInsManager::LockOutputTables()
{
    for (auto& lock : mOutputTableLock)
    {
        std::int32_t expected = 0;
        while (!lock.compare_exchange_weak(expected, 1))
        {
            expected = 0;
            std::this_thread::yield();
        }
    }
}

void PlugInsManager::UnlockOutputTables() noexcept
{
    for (auto& lock : mOutputTableLock)
        lock.store(0);
}

void PlugInsManager::BuildReadBackTables(const ISlotParameterSource& source, std::int32_t processorIndex,
                                         PlugInHandler& handler)
{
    const std::uint32_t slot = source.GetSlotIndex();
    if (slot >= mLiveTables.size())
        return;
    IInstrumentDescriptors* table = mOwner != nullptr ? mOwner->FindInstrumentDescriptors(source.GetInstrumentKey())
                                                      : nullptr;
    // Built outside the locks: only the copy into the live tables needs them.
    ReadBackTables built;
    built.mProcessorIndex = processorIndex;
    if (table != nullptr)
        for (const auto& item : table->GetReadBackList())
        {
            const ProcessingParamDescriptor& descriptor = *item.mDescriptor;
            if (descriptor.mProcessorParamName.empty() || descriptor.mProcessorParamId <= 0)
                continue;
            ReadBackEntry entry;
            entry.mDescriptorIndex = item.mDescriptorIndex;
            entry.mProcessorId = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
            entry.mValueCount = handler.GetValueCount(entry.mProcessorId);
            FillReadBackValue(entry, descriptor, source);
            if ((descriptor.mFlags & DescriptorFlags::kReadBackMask) != 0)
                built.mFirst.push_back(std::move(entry));
            else
                built.mSecond.push_back(std::move(entry));
        }
    LockOutputTables();
    mBuildTables[slot] = std::move(built);
    mLiveTables[slot] = mBuildTables[slot];
    UnlockOutputTables();
}

bool PlugInsManager::ReadBackSlotValues(std::uint32_t slot)
{
    if (slot >= GetSlotCount() || mActiveSlots[slot].mHandler == nullptr)
        return false;
    std::int32_t expected = 0;
    if (!mOutputTableLock[slot].compare_exchange_strong(expected, 1))
        return false;
    PlugInHandler& handler = *mActiveSlots[slot].mHandler;
    auto readList = [&handler](std::vector<ReadBackEntry>& list) {
        for (ReadBackEntry& entry : list)
        {
            if (!entry.mIsData)
            {
                float value = 0.0f;
                if (handler.GetParameterValue(entry.mProcessorId, &value))
                    entry.mFloat = value;
                continue;
            }
            std::uint32_t size = static_cast<std::uint32_t>(entry.mData.size());
            if (handler.GetParameterData(entry.mProcessorId, entry.mData.data(), &size))
                entry.mSize = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(entry.mData.size()));
        }
    };
    ReadBackTables& tables = mLiveTables[slot];
    readList(tables.mFirst);
    if (mOwner != nullptr && mOwner->WantsFullReadBack(slot))
        readList(tables.mSecond);
    mNewOutput.store(1);
    mOutputTableLock[slot].store(0);
    return true;
}

void PlugInsManager::VisitReadBackValues(std::uint32_t slot, const std::function<void(const ReadBackEntry&)>& visitor)
{
    if (slot >= mLiveTables.size())
        return;
    std::int32_t expected = 0;
    while (!mOutputTableLock[slot].compare_exchange_weak(expected, 1))
    {
        expected = 0;
        std::this_thread::yield();
    }
    const ReadBackTables& tables = mLiveTables[slot];
    for (const ReadBackEntry& entry : tables.mFirst)
        visitor(entry);
    for (const ReadBackEntry& entry : tables.mSecond)
        visitor(entry);
    mOutputTableLock[slot].store(0);
}

} // namespace Velbrin::WrapperLib
