#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/IOutputMidiQueues.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Velbrin::WrapperLib
{

namespace
{
constexpr std::uint32_t kMaxOutputMessagesPerBlock = 512;
constexpr std::uint32_t kUsedMessagesPerTick = 4096;
constexpr std::uint32_t kOutputMessagesPerTick = 512;
constexpr std::uint32_t kOutputParametersPerTick = 512;
// The parameter id that reports an engine index of the lane's instrument.
bool TranslateEngineIndex(const IInstrumentDescriptors* table, std::uint32_t lane, std::uint32_t engineIndex,
                          std::uint32_t& paramId)
{
    if (table != nullptr && table->EngineIndexToParamId(lane, engineIndex, paramId))
        return true;
    VELBRIN_LOG("parameters", LogLevel::Error, "Audio Engine parameter not found on processor (ProcessorParamId =",
                engineIndex, ")");
    return false;
}
} // namespace

bool ProcessDataManager::AddParameterPacketOnOutputQueue(const ParameterPacket& packet, std::uint32_t lane)
{
    if (lane >= kLaneCount)
        return false;
    if (mStorage->mParamOutputQueue[lane].Push(packet))
        return true;
    VELBRIN_LOG("parameters", LogLevel::Error, "No more space available in the parameter output queue");
    return false;
}

void ProcessDataManager::TearDownOutputMessages(VelbrinProcessData& record, std::uint32_t lane,
                                                IInstrumentDescriptors* table)
{
    if (record.mOutputMessages == nullptr || record.mOutputMessageCount <= 0)
        return;
    auto count = static_cast<std::uint32_t>(record.mOutputMessageCount);
    if (count > kMaxOutputMessagesPerBlock)
    {
        VELBRIN_LOG("process", LogLevel::Error, "overflow too many output messages");
        count = kMaxOutputMessagesPerBlock;
    }
    auto& queue = mStorage->mMessageOutputQueue[lane];
    MessageBlockPool& pool = mStorage->mMessagePools[lane];
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const DataMessagePacket& output = record.mOutputMessages[i];
        std::uint32_t paramId = 0;
        if (!TranslateEngineIndex(table, lane, output.mIndex, paramId))
            continue;
        if (queue.FreeRoom() == 0)
            continue;
        DataMessagePacket message;
        message.mIndex = paramId;
        message.mInPool = 0;
        message.mSize = output.mSize;
        message.mData = nullptr;
        if (output.mSize <= MessageBlockPool::kMaxBlockSize)
            if (std::uint8_t* block = pool.Take(static_cast<std::size_t>(output.mSize)))
            {
                message.mData = block;
                message.mInPool = 1;
            }
        if (message.mData == nullptr)
        {
            const ProcessingParamDescriptor* descriptor = table->GetDescriptor(GetInstrumentLocalId(paramId));
            if (descriptor != nullptr && descriptor->mDropOutputDataWhenPoolFull)
                continue;
            // The pool has no room: the rare heap fallback.
            message.mData = std::malloc(std::max<std::uint64_t>(output.mSize, 1));
            if (message.mData == nullptr)
                continue;
        }
        if (output.mData != nullptr && output.mSize > 0)
            std::memcpy(message.mData, output.mData, static_cast<std::size_t>(output.mSize));
        queue.Push(message);
    }
}

void ProcessDataManager::TearDownOutputParameters(VelbrinProcessData& record, std::uint32_t lane,
                                                  IInstrumentDescriptors* table)
{
    PlugInsManager* manager = mManager.load();
    PlugInHandler* handler = nullptr;
    if (manager != nullptr)
    {
        if (lane < manager->GetSlotCount())
            handler = manager->GetHandler(lane);
        else
            VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
    }
    IProcessingController* controller = mController.load();
    IOutputMidiQueues* output = controller != nullptr ? controller->GetOutputMidiQueues() : nullptr;
    for (std::int32_t i = 0; i < record.mOutputParameterCount && record.mOutputParameters != nullptr; ++i)
    {
        const ParameterPacket& engine = record.mOutputParameters[i];
        std::uint32_t paramId = 0;
        if (!TranslateEngineIndex(table, lane, engine.mIndex, paramId))
            continue;
        const ProcessingParamDescriptor* descriptor = table->GetDescriptor(GetInstrumentLocalId(paramId));
        float value = engine.mValue;
        if (handler != nullptr && descriptor != nullptr)
            value = PlugInHandler::ScaleIProcessorValueToParam(*descriptor, engine.mValue,
                                                               handler->GetValueCount(engine.mIndex));
        ParameterPacket packet;
        packet.mIndex = paramId;
        packet.mSampleOffset = engine.mSampleOffset;
        packet.mValue = value;
        if (!AddParameterPacketOnOutputQueue(packet, lane))
        {
            mOutputHeld[lane].exchange(true);
            break;
        }
        if (descriptor != nullptr && descriptor->mSendToMidiOutput && output != nullptr)
            output->AddParameterPacketOnAudioMidiOutputQueue({paramId, engine.mSampleOffset, value, 0});
    }
}

bool ProcessDataManager::TearDownVelbrinProcessData(VelbrinProcessData& record, Steinberg::Vst::ProcessData& host,
                                                    std::uint32_t lane, bool forwardOutputs,
                                                    const HostBlockWindow& window)
{
    if (lane >= kLaneCount)
    {
        VELBRIN_LOG("process", LogLevel::Error, kWrongThreadText);
        return false;
    }
    IProcessingController* controller = mController.load();
    IInstrumentDescriptors* table =
        controller != nullptr && lane < kMaxSlots
            ? controller->FindInstrumentDescriptors(controller->GetSlotInstrumentKey(lane))
            : nullptr;

    if (forwardOutputs)
        TearDownOutputMessages(record, lane, table);
    record.mOutputMessageCount = 0;

    const bool heldOnEntry = mOutputHeld[lane].load();
    if (!heldOnEntry)
    {
        if (forwardOutputs)
            TearDownOutputParameters(record, lane, table);
        record.mOutputParameterCount = 0;
    }

    RecycleInputMessages(record, lane);

    if (forwardOutputs)
    {
        const std::uint32_t streams = mStorage->mFeedbackOutputCount[lane].load();
        if (streams < record.mFeedbackCount)
            VELBRIN_LOG("param", LogLevel::Error, "Too many feedback streams in the engine");
        else if (record.mFeedbackSources != nullptr)
            for (std::uint32_t i = 0; i < record.mFeedbackCount; ++i)
                if (record.mFeedbackSources[i] != nullptr)
                    mStorage->mFeedbackOutputs[lane][i].WriteFromProcessing(record.mFeedbackSources[i],
                                                                            record.mSampleCount);
    }

    ForwardMidiToHost(record, host, lane, window);
    if (forwardOutputs || lane == 0)
        UpdateKeyboardNoteDisplay(record, lane);

    if (controller != nullptr)
        if (IOutputMidiQueues* output = controller->GetOutputMidiQueues(); output != nullptr &&
                                                                              !output->AreAudioQueuesEmpty())
            output->RaiseDataReady();
    return true;
}

void ProcessDataManager::RecycleInputMessages(VelbrinProcessData& record, std::uint32_t lane) noexcept
{
    if (record.mDataMessages != nullptr && lane < kLaneCount)
        for (std::uint32_t i = 0; i < record.mDataMessageCount; ++i)
            if (!mStorage->mUsedMessageQueue[lane].Push(record.mDataMessages[i]))
                std::free(record.mDataMessages[i].mData); // rare: better than losing the block for good
    record.mDataMessageCount = 0;
    record.mDataMessages = nullptr;
}

void ProcessDataManager::ReleaseOutputMessage(DataMessagePacket& message, std::uint32_t lane)
{
    if (message.mData == nullptr)
        throw std::logic_error("invalid free");
    if (message.mInPool != 0)
        mStorage->mMessagePools[lane].Release(message.mData, static_cast<std::size_t>(message.mSize));
    else
        std::free(message.mData);
    message.mSize = 0;
    message.mData = nullptr;
}

void ProcessDataManager::DrainSlot(std::uint32_t slot)
{
    ProcessDataStorage& storage = *mStorage;
    IProcessingController* controller = mController.load();
    const bool setUp = mIsSetUp.load();

    DataMessagePacket used;
    for (std::uint32_t n = 0; n < kUsedMessagesPerTick && storage.mUsedMessageQueue[slot].Pop(used); ++n)
        std::free(used.mData);

    try
    {
        DataMessagePacket message;
        std::uint32_t taken = 0;
        for (; taken < kOutputMessagesPerTick && storage.mMessageOutputQueue[slot].Pop(message); ++taken)
        {
            if (message.mInPool != 0 && message.mData != nullptr)
                storage.mMessagePools[slot].CheckNextBlock(message.mData);
            if (!setUp)
            {
                ReleaseOutputMessage(message, slot);
                break;
            }
            // The message goes back to the pool even when the controller throws.
            try
            {
                controller->SetParamDataFromEngine(IProcessingController::kEngineChangeSource, message.mIndex,
                                                   message.mData, message.mSize);
            }
            catch (...)
            {
                ReleaseOutputMessage(message, slot);
                throw;
            }
            ReleaseOutputMessage(message, slot);
        }
        if (taken == kOutputMessagesPerTick && !storage.mMessageOutputQueue[slot].IsEmpty())
            VELBRIN_LOG("message", LogLevel::Error, "assert fail  => ", "nb_messages_max >= 0", "\nat file : ",
                        "ProcessDataManager.cpp", " +", __LINE__, "\n",
                        "too many messages pushed on mMessageOutputQueue by audioengine");
    }
    catch (...)
    {
        VELBRIN_LOG("message", LogLevel::Error, "ProcessDataManager::timerCallback working quit unexpectedly");
        return;
    }

    ParameterPacket packet;
    for (std::uint32_t n = 0; n < kOutputParametersPerTick && storage.mParamOutputQueue[slot].Pop(packet); ++n)
    {
        if (!setUp)
            break;
        controller->SetParamValueFromEngine(IProcessingController::kEngineChangeSource, packet.mIndex, packet.mValue);
    }
    mOutputHeld[slot].exchange(false);
}

void ProcessDataManager::timerCallback()
{
    try
    {
        if (!mIsSetUp.load())
            VELBRIN_LOG("message", LogLevel::Error, "you need to call setup first");
        VELBRIN_LOG("message", LogLevel::Debug, "run ProcessDataManager::timerCallback");
        IProcessingController* controller = mController.load();
        if (controller == nullptr)
            return;
        for (std::uint32_t slot = 0; slot < kMaxSlots; ++slot)
            DrainSlot(slot);
        if (mIsSetUp.load())
            controller->UpdateParamsFromEngineValues();
    }
    catch (...)
    {
        VELBRIN_LOG("message", LogLevel::Error, "ProcessDataManager::timerCallback working quit unexpectedly");
    }
}

} // namespace Velbrin::WrapperLib
