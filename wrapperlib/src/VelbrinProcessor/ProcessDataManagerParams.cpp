#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/IMidiAssignmentSource.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Velbrin::WrapperLib
{

namespace
{
constexpr std::uint32_t kDefaultInstrumentKey = 48;
// 64/127: the centre of a relative controller.
constexpr float kRelativeCentre = 0.503937f;

bool IsNotSent(const ProcessingParamDescriptor& descriptor)
{
    return descriptor.mRouting == EngineRouting::NotSent;
}
} // namespace

// ---------------------------------------------------------------------------
// Accumulation table

void ProcessDataManager::AccumulationTable::Clear() noexcept
{
    mUsed.fill(false);
}

float* ProcessDataManager::AccumulationTable::Find(std::uint32_t id) noexcept
{
    for (std::size_t probe = 0, i = id % kCapacity; probe < kCapacity; ++probe, i = (i + 1) % kCapacity)
    {
        if (!mUsed[i])
            return nullptr;
        if (mIds[i] == id)
            return &mValues[i];
    }
    return nullptr;
}

float* ProcessDataManager::AccumulationTable::Insert(std::uint32_t id, float value) noexcept
{
    for (std::size_t probe = 0, i = id % kCapacity; probe < kCapacity; ++probe, i = (i + 1) % kCapacity)
        if (!mUsed[i] || mIds[i] == id)
        {
            mUsed[i] = true;
            mIds[i] = id;
            mValues[i] = value;
            return &mValues[i];
        }
    return nullptr;
}

// ---------------------------------------------------------------------------
// From the controller

bool ProcessDataManager::PushParamDataFromProcessorNotify(std::uint32_t paramId, const void* value,
                                                          std::uint64_t size)
{
    if (!mIsSetUp.load())
        VELBRIN_LOG("message", LogLevel::Error, "you need to call setup first to use the base processor ptr");
    const std::uint32_t slot = GetSlotOfParamId(paramId);
    if (slot >= kMaxSlots)
    {
        VELBRIN_LOG("internal", LogLevel::Error, "out of range param id ", paramId, "\n[LOG] ## ", "slot_id", " = ",
                    slot);
        return false;
    }
    const Resolved resolved = Resolve(paramId);
    if (resolved.mDescriptor == nullptr || !resolved.mDescriptor->Exists())
    {
        VELBRIN_LOG("internal", LogLevel::Error,
                    "message could not be delivered because descriptor does not exist for param ", paramId);
        return false;
    }
    const ProcessingParamDescriptor& descriptor = *resolved.mDescriptor;
    const float floatValue = value != nullptr && size >= sizeof(float) ? *static_cast<const float*>(value) : 0.0f;
    ProcessDataStorage& storage = *mStorage;

    if (IsNotSent(descriptor))
    {
        const auto firstNote = mFirstKeyboardNote[slot].Get();
        if (firstNote.has_value() && paramId >= *firstNote && paramId < *firstNote + 128)
        {
            const int velocity = static_cast<int>(floatValue * 127.0f);
            VelbrinMIDIPacket packet;
            packet.mStatus = velocity != 0 ? 0x90 : 0x80;
            packet.mData1 = static_cast<std::uint8_t>((paramId - *firstNote) & 0x7F);
            packet.mData2 = static_cast<std::uint8_t>(velocity & 0x7F);
            packet.mSampleOffset = 0;
            packet.mLength = 3;
            if (slot == 0)
                for (std::uint32_t lane = 0; lane < kLaneCount; ++lane)
                    storage.mMidiInputQueue[lane].Push(packet);
            else
                storage.mMidiInputQueue[slot].Push(packet);
            return true;
        }
        VELBRIN_LOG("internal", LogLevel::Info, "this message is not handled yet for param ", descriptor.mName);
        return true;
    }
    if (size > descriptor.mMaxDataSize && !descriptor.mVariableSize)
    {
        VELBRIN_LOG("internal", LogLevel::Error, "message and data size are not coherent for param ", descriptor.mName);
        return false;
    }
    if (slot >= 4)
    {
        VELBRIN_LOG("process", LogLevel::Error, "Slot id not defined ", slot);
        return false;
    }
    IProcessingController* controller = mController.load();
    PlugInsManager* manager = mManager.load();
    const bool processing = controller != nullptr && controller->IsProcessingActive();
    PlugInHandler* handler = manager != nullptr && slot < manager->GetSlotCount() ? manager->GetHandler(slot) : nullptr;

    if (descriptor.mIsData)
    {
        VELBRIN_LOG("parameters", LogLevel::Info, "Controller::pushToProcessQueue Data (", descriptor.mName, ")");
        if (processing)
        {
            void* copy = std::malloc(std::max<std::uint64_t>(size, 1));
            if (copy == nullptr)
                return false;
            if (value != nullptr && size > 0)
                std::memcpy(copy, value, size);
            VELBRIN_LOG("message", LogLevel::Debug, " Push on message queue ", descriptor.mName, " : data ");
            DataMessagePacket message;
            message.mIndex = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
            message.mSize = size;
            message.mData = copy;
            if (!storage.mMessageInputQueue[slot].Push(message))
            {
                VELBRIN_LOG("message", LogLevel::Error,
                            "Velbrin::WrapperLib::ProcessDataManager::PushParamDataFromProcessorNotify",
                            " Push failed in mMessageInputQueue for param ", descriptor.mName);
                std::free(copy);
                return false;
            }
            return true;
        }
        if (handler == nullptr)
        {
            VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
            return false;
        }
        auto length = static_cast<std::uint32_t>(size);
        return handler->SetParameterData(static_cast<std::uint32_t>(descriptor.mProcessorParamId), value, &length);
    }

    ParameterPacket packet;
    if (handler == nullptr || !handler->CreateParameterPacket(descriptor, floatValue, packet))
    {
        VELBRIN_LOG("message", LogLevel::Error, "Velbrin::WrapperLib::ProcessDataManager::PushParamDataFromProcessorNotify",
                    " CreateParamPacket failed for param ", descriptor.mName);
        return false;
    }
    VELBRIN_LOG("parameters", LogLevel::Info, "Controller::pushToProcessQueue (", descriptor.mName, ") ",
                packet.mValue);
    if (!processing)
        return handler->SetParameterPacket(packet);
    VELBRIN_LOG("message", LogLevel::Debug, " Push on param queue ", descriptor.mName, " = ", packet.mValue);
    bool result = true;
    if (!storage.mParamInputQueue[slot].Push(packet))
    {
        VELBRIN_LOG("message", LogLevel::Error, "Velbrin::WrapperLib::ProcessDataManager::PushParamDataFromProcessorNotify",
                    " Push failed in mParamInputQueue for param ", descriptor.mName);
        result = false;
    }
    if (descriptor.mPreProcessorParamId.has_value())
    {
        ParameterPacket second = packet;
        second.mIndex = *descriptor.mPreProcessorParamId;
        if (!storage.mParamInputQueue[slot].Push(second))
        {
            VELBRIN_LOG("message", LogLevel::Error,
                        "Velbrin::WrapperLib::ProcessDataManager::PushParamDataFromProcessorNotify",
                        " Push failed in mParamInputQueue for param ", descriptor.mName);
            result = false;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Audio thread

bool ProcessDataManager::AddParameterPacketOnAudioEngineQueue(VelbrinProcessData& record, std::uint32_t paramId,
                                                              float value, std::int32_t sampleOffset,
                                                              std::uint32_t lane)
{
    PlugInsManager* manager = mManager.load();
    if (manager == nullptr)
        return false;
    const Resolved resolved = Resolve(paramId);
    if (resolved.mDescriptor == nullptr || !resolved.mDescriptor->Exists())
        return false;
    const ProcessingParamDescriptor& descriptor = *resolved.mDescriptor;
    if (IsNotSent(descriptor))
    {
        if (descriptor.mLinkedParamId < 0)
            return false;
        return AddParameterPacketOnAudioEngineQueue(record, static_cast<std::uint32_t>(descriptor.mLinkedParamId),
                                                    1.0f - value, sampleOffset, lane);
    }
    if (record.mParameterCount >= kParameterListSize)
    {
        VELBRIN_LOG("process", LogLevel::Error, "too many param messages in input, overflow, param ", descriptor.mName,
                    " ignored");
        return false;
    }
    PlugInHandler* handler =
        resolved.mSlot < manager->GetSlotCount() ? manager->GetHandler(resolved.mSlot) : nullptr;
    ParameterPacket packet;
    if (handler == nullptr || !handler->CreateParameterPacket(descriptor, value, packet))
    {
        VELBRIN_LOG("parameters", LogLevel::Error, "Failed to CreateParameterPacket for param : ", descriptor.mName);
        return false;
    }
    packet.mSampleOffset = static_cast<std::uint32_t>(sampleOffset);
    auto place = [&](const ParameterPacket& toPlace) {
        if (resolved.mSlot == lane)
        {
            if (record.mParameterCount < kParameterListSize)
                record.mParameters[record.mParameterCount++] = toPlace;
        }
        else
            mStorage->mSlotParamQueue[resolved.mSlot].Push(toPlace);
    };
    place(packet);
    if (descriptor.mPreProcessorParamId.has_value())
    {
        ParameterPacket second = packet;
        second.mIndex = *descriptor.mPreProcessorParamId;
        place(second);
    }
    return true;
}

void ProcessDataManager::UpdateValueCache(std::uint32_t paramId, float value)
{
    if (ValueCache* cache = CacheFor(paramId))
    {
        const std::uint32_t index = GetInstrumentLocalId(paramId) & ~kInternalParamBit;
        if (index < cache->mCount.load(std::memory_order_acquire))
            cache->mValues[index].store(value, std::memory_order_relaxed);
    }
    IProcessingController* controller = mController.load();
    IParamMappingSource* mapping = controller != nullptr ? controller->GetParamMapping() : nullptr;
    if (mapping == nullptr)
        return;
    const Resolved resolved = Resolve(paramId);
    if (resolved.mDescriptor == nullptr || !resolved.mDescriptor->mMappable)
        return;
    const ProcessingParamDescriptor& descriptor = *resolved.mDescriptor;
    if (descriptor.mStepCount == 1)
    {
        const auto target = mapping->GetRelativeTarget(paramId);
        if (!target.has_value() || *target > 2999999u)
            return;
        float* base = mAccumulation.Find(*target);
        if (base == nullptr)
            base = mAccumulation.Insert(*target, mapping->GetInitialAccumulatedValue(*target));
        if (base == nullptr)
            return;
        *base = std::clamp(*base + value, 0.0f, 1.0f);
        if (ValueCache* targetCache = CacheFor(*target))
        {
            const std::uint32_t index = GetInstrumentLocalId(*target) & ~kInternalParamBit;
            if (index < targetCache->mCount.load(std::memory_order_acquire))
                targetCache->mValues[index].store(*base, std::memory_order_relaxed);
        }
        return;
    }
    if (GetSlotOfParamId(paramId) != 0 || controller->GetSlotInstrumentKey(0) != 60 || descriptor.mStepCount <= 4)
        return;
    mMappedCacheTargets.Clear();
    mapping->CollectTargets(paramId, value, *this, mMappedCacheTargets);
    for (std::size_t i = 0; i < mMappedCacheTargets.Size(); ++i)
    {
        const auto target = static_cast<std::uint32_t>(mMappedCacheTargets[i].mId);
        const std::uint32_t targetSlot = GetSlotOfParamId(target);
        if (targetSlot != 1 && targetSlot != 2)
            continue;
        const Resolved targetResolved = Resolve(target);
        if (targetResolved.mDescriptor == nullptr || !targetResolved.mDescriptor->mMappable ||
            targetResolved.mDescriptor->mStepCount <= 1)
            continue;
        if (ValueCache* targetCache = CacheFor(target))
        {
            const std::uint32_t index = GetInstrumentLocalId(target) & ~kInternalParamBit;
            if (index < targetCache->mCount.load(std::memory_order_acquire))
                targetCache->mValues[index].store(mMappedCacheTargets[i].mValue, std::memory_order_relaxed);
        }
    }
}

void ProcessDataManager::FilterMappedTargets(std::uint32_t lane)
{
    for (std::size_t i = 0; i < mMappedTargets.Size();)
    {
        const auto target = static_cast<std::uint32_t>(mMappedTargets[i].mId);
        const Resolved resolved = Resolve(target);
        const bool otherSlot = GetSlotOfParamId(target) != lane;
        const bool unlinkedNotSent = resolved.mDescriptor == nullptr ||
                                     (IsNotSent(*resolved.mDescriptor) && resolved.mDescriptor->mLinkedParamId < 0);
        if (otherSlot || unlinkedNotSent)
            mMappedTargets.RemoveAt(i);
        else
            ++i;
    }
}

void ProcessDataManager::WriteMappedPackets(VelbrinProcessData& record, std::uint32_t lane, std::uint32_t base,
                                            std::uint32_t pointIndex, std::uint32_t points, std::int32_t offset)
{
    PlugInsManager* manager = mManager.load();
    PlugInHandler* handler = manager != nullptr && lane < manager->GetSlotCount() ? manager->GetHandler(lane) : nullptr;
    for (std::size_t k = 0; k < mMappedTargets.Size(); ++k)
    {
        auto target = static_cast<std::uint32_t>(mMappedTargets[k].mId);
        float value = mMappedTargets[k].mValue;
        Resolved resolved = Resolve(target);
        if (resolved.mDescriptor != nullptr && IsNotSent(*resolved.mDescriptor) &&
            resolved.mDescriptor->mLinkedParamId >= 0)
        {
            target = static_cast<std::uint32_t>(resolved.mDescriptor->mLinkedParamId);
            value = 1.0f - value;
            resolved = Resolve(target);
        }
        UpdateValueCache(target, value);
        ParameterPacket packet;
        if (handler == nullptr || resolved.mDescriptor == nullptr ||
            !handler->CreateParameterPacket(*resolved.mDescriptor, value, packet))
            continue; // the reserved place stays unset and is removed after the queue
        packet.mSampleOffset = static_cast<std::uint32_t>(offset);
        record.mParameters[base + k * points + pointIndex] = packet;
    }
}

bool ProcessDataManager::SetUpParams(Steinberg::Vst::IParameterChanges* changes, VelbrinProcessData& record,
                                     std::uint32_t lane, const HostBlockWindow& window)
{
    ProcessDataStorage& storage = *mStorage;
    record.mDataMessages = storage.mDataMessageLists[lane].data();
    while (record.mDataMessageCount < kDataMessageListSize &&
           storage.mMessageInputQueue[lane].Pop(record.mDataMessages[record.mDataMessageCount]))
        ++record.mDataMessageCount;
    record.mParameters = storage.mParameterLists[lane].data();
    while (record.mParameterCount < kParameterListSize &&
           storage.mParamInputQueue[lane].Pop(record.mParameters[record.mParameterCount]))
        ++record.mParameterCount;
    while (record.mParameterCount < kParameterListSize &&
           storage.mSlotParamQueue[lane].Pop(record.mParameters[record.mParameterCount]))
        ++record.mParameterCount;
    if (changes == nullptr)
        return true;

    IProcessingController* controller = mController.load();
    PlugInsManager* manager = mManager.load();
    if (controller == nullptr)
        return true;
    std::int32_t firstHelper = -1;
    if (IInstrumentDescriptors* slot0 = controller->FindInstrumentDescriptors(controller->GetSlotInstrumentKey(0)))
        firstHelper = slot0->GetFirstMIDICCHelperIndex();
    IParamMappingSource* mapping = controller->GetParamMapping();
    if (mapping != nullptr && mapping->TakeResetRequest())
        mAccumulation.Clear();
    IMidiAssignmentSource* assignments = controller->GetMidiAssignments();
    const bool offline = record.mContext.mOffline != 0;
    const auto allNotesOff = mAllNotesOffId.Get();
    const auto allSoundsOff = mAllSoundsOffId.Get();

    bool result = true;
    const Steinberg::int32 queueCount = changes->getParameterCount();
    for (Steinberg::int32 q = 0; q < queueCount; ++q)
    {
        Steinberg::Vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (queue == nullptr || queue->getPointCount() < 1)
            continue;
        const std::uint32_t p = queue->getParameterId();

        // A MIDI-CC helper reaches the parameter that its controller is assigned to.
        const bool helper = firstHelper >= 0 && p >= static_cast<std::uint32_t>(firstHelper) &&
                            p < static_cast<std::uint32_t>(firstHelper) + kMidiHelperCount;
        IMidiAssignmentSource::CCAssignment assignment;
        std::uint32_t channel = 0;
        std::uint32_t controllerNumber = 0;
        std::uint32_t target = p;
        if (helper)
        {
            if (!mIsSetUp.load() || assignments == nullptr)
                continue;
            channel = (p - static_cast<std::uint32_t>(firstHelper)) / kMidiHelperControllers;
            controllerNumber = (p - static_cast<std::uint32_t>(firstHelper)) % kMidiHelperControllers;
            assignment = assignments->GetCCAssignment(controllerNumber, channel);
            if (assignment.mParamId == -1)
                continue;
            if (offline && (assignment.mTakeOverMode == 1 || assignment.mTakeOverMode == 2))
                assignment.mTakeOverMode = 0;
            target = static_cast<std::uint32_t>(assignment.mParamId);
        }

        const Resolved resolved = Resolve(target);
        if (resolved.mDescriptor == nullptr || !resolved.mDescriptor->Exists())
        {
            VELBRIN_LOG("process", LogLevel::Error, "error paramid unknown");
            result = false;
            continue;
        }
        const ProcessingParamDescriptor& descriptor = *resolved.mDescriptor;
        if (IsNotSent(descriptor))
        {
            if (lane != 0 && descriptor.mProcessorIndex < 0)
                continue;
        }
        else
        {
            if (manager == nullptr || lane >= manager->GetSlotCount())
            {
                VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
                continue;
            }
            if (manager->GetActiveSlot(lane).mProcessorIndex != descriptor.mProcessorIndex)
                continue;
            if (descriptor.mProcessorParamId < 0)
            {
                VELBRIN_LOG("process", LogLevel::Error, "can't forward parameter ", descriptor.mName,
                            " as it was not connected to a processor param");
                result = false;
                continue;
            }
        }

        // The points of this pass.
        const Steinberg::int32 pointCount = queue->getPointCount();
        std::uint32_t points = 0;
        for (Steinberg::int32 i = 0; i < pointCount; ++i)
        {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0.0;
            if (queue->getPoint(i, offset, value) == Steinberg::kResultOk && window.Contains(offset))
                ++points;
        }
        const bool mapped = mapping != nullptr && descriptor.mMappable && (descriptor.mMapsHostChanges || helper);
        bool reserved = false;
        bool overflow = false;
        std::uint32_t base = 0;
        std::uint32_t reservedCount = 0;
        std::uint32_t pointIndex = 0;
        for (Steinberg::int32 i = 0; i < pointCount; ++i)
        {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue hostValue = 0.0;
            if (queue->getPoint(i, offset, hostValue) != Steinberg::kResultOk)
            {
                VELBRIN_LOG("process", LogLevel::Error, "error when reading event");
                continue;
            }
            if (!window.Contains(offset))
                continue;
            const std::int32_t sampleOffset = offset - window.mStart;
            const std::uint32_t thisPoint = pointIndex++;
            auto v = static_cast<float>(hostValue);
            if (helper)
            {
                const float range = assignment.mMax - assignment.mMin;
                float scaled = range * v + assignment.mMin;
                float current = GetCachedValue(target).value_or(0.0f);
                if (assignment.mTakeOverMode == 3)
                {
                    float relative = current;
                    assignments->ApplyTakeOver(controllerNumber, channel, 3, scaled, relative);
                    scaled = relative;
                }
                if (assignment.mRelative)
                    v = std::clamp((v - kRelativeCentre) * range + current, assignment.mMin, assignment.mMax);
                else if (assignment.mTakeOverMode == 3)
                    v = scaled;
                else
                {
                    if (!assignments->ApplyTakeOver(controllerNumber, channel, assignment.mTakeOverMode, scaled,
                                                    current))
                        continue;
                    v = current;
                }
            }
            if ((allNotesOff.has_value() && target == *allNotesOff) ||
                (allSoundsOff.has_value() && target == *allSoundsOff))
            {
                if (lane == 0)
                    AddParameterPacketOnAudioEngineQueue(record, target, 1.0f, sampleOffset, lane);
                v = 0.0f;
            }
            if (!descriptor.mLane0Only || IsNotSent(descriptor) || lane == 0)
            {
                AddParameterPacketOnAudioEngineQueue(record, target, v, sampleOffset, lane);
                UpdateValueCache(target, v);
            }
            if (!mapped || overflow)
                continue;
            mMappedTargets.Clear();
            mapping->CollectTargets(target, v, *this, mMappedTargets);
            FilterMappedTargets(lane);
            if (mMappedTargets.Size() == 0)
                continue;
            if (!reserved)
            {
                reserved = true;
                reservedCount = static_cast<std::uint32_t>(mMappedTargets.Size()) * points;
                if (record.mParameterCount + reservedCount > kParameterListSize)
                {
                    VELBRIN_LOG("process", LogLevel::Error, "too many param messages in input, overflow, mappable param ",
                                descriptor.mName, " ignored");
                    overflow = true;
                    continue;
                }
                base = record.mParameterCount;
                // Unset until written; places left unset are removed below.
                for (std::uint32_t k = 0; k < reservedCount; ++k)
                    record.mParameters[base + k] = ParameterPacket{};
                record.mParameterCount += reservedCount;
            }
            // Later points keep to the room reserved at the first one.
            while (mMappedTargets.Size() > reservedCount / points)
                mMappedTargets.RemoveAt(mMappedTargets.Size() - 1);
            WriteMappedPackets(record, lane, base, thisPoint, points, sampleOffset);
        }
        if (reserved && !overflow)
        {
            // A reserved place that no change filled must not carry an old one.
            std::uint32_t write = base;
            for (std::uint32_t read = base; read < record.mParameterCount; ++read)
                if (record.mParameters[read].mIndex != Processor::kUnsetParameterIndex)
                    record.mParameters[write++] = record.mParameters[read];
            record.mParameterCount = write;
        }
    }
    return result;
}

} // namespace Velbrin::WrapperLib
