#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/IOutputMidiQueues.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"

#include <algorithm>
#include <cstdlib>

namespace Velbrin::WrapperLib
{

namespace
{
constexpr std::uint32_t kDefaultInstrumentKey = 48;
} // namespace

ProcessDataManager::ProcessDataManager() : mStorage(std::make_unique<ProcessDataStorage>())
{
    startTimer(kTimerPeriodMs);
}

ProcessDataManager::~ProcessDataManager()
{
    VELBRIN_LOG_IN("exit");
    stopTimer();
    for (int pass = 0; pass < 2; ++pass)
        for (std::uint32_t lane = 0; lane < kLaneCount; ++lane)
            ClearQueues(lane, true);
    VELBRIN_LOG_OUT("exit");
}

void ProcessDataManager::SetUp(IProcessingController* controller, PlugInsManager* manager)
{
    if (controller == nullptr)
        return;
    if (mController.load() != nullptr)
        VELBRIN_LOG("internal", LogLevel::Error, "second call to this function processDataManager::SetUp should not happen");
    mController.store(controller);
    mIsSetUp.exchange(true);
    const auto midiChannel = controller->GetReservedParamId(0, "MIDI Channel");
    if (!midiChannel.has_value())
        VELBRIN_LOG("internal", LogLevel::Error, "Couldn't find \"MIDI Channel\" reserved param.");
    mMidiChannelId.Set(midiChannel);
    mFirstKeyboardNoteOfSlot0.Set(controller->GetReservedParamId(0, "KeyboardNote1"));
    mManager.store(manager);
}

void ProcessDataManager::OnSlotInstrumentChanged(std::uint32_t slot)
{
    IProcessingController* controller = mController.load();
    if (controller == nullptr || slot >= kMaxSlots)
        return;
    if (slot != 0)
        if (IOutputMidiQueues* output = controller->GetOutputMidiQueues();
            output != nullptr && output->IsEnabled() && output->GetMode() == 2)
        {
            output->SendAllNotesOffOnAudioMidiOutputQueue(slot - 1);
            output->RaiseDataReady();
            output->WakeSendThread();
        }
    const std::uint32_t key = controller->GetSlotInstrumentKey(slot);
    if (key == 0)
        return;
    if (IInstrumentDescriptors* table = controller->FindInstrumentDescriptors(key))
    {
        auto fill = [&](ValueCache& cache, std::uint32_t count, std::uint32_t bits) {
            const std::uint32_t used = std::min(count, kValueCacheCapacity);
            if (count > kValueCacheCapacity)
                VELBRIN_LOG("internal", LogLevel::Error, "too many parameters for the value cache: ", count);
            for (std::uint32_t i = 0; i < used; ++i)
            {
                const auto value = controller->GetParamFloatValue(MakeSlotParamId(slot, bits | i));
                cache.mValues[i].store(value.value_or(0.0f), std::memory_order_relaxed);
            }
            cache.mCount.store(used, std::memory_order_release);
        };
        fill(mValueCaches[slot][0], table->GetHostCount(), 0);
        fill(mValueCaches[slot][1], table->GetInternalCount(), kInternalParamBit);
    }
    if (IInstrumentDescriptors* defaults = controller->FindInstrumentDescriptors(kDefaultInstrumentKey))
    {
        const auto toId = [](std::optional<std::uint32_t> index) -> std::optional<std::uint32_t> {
            if (!index.has_value())
                return std::nullopt;
            return MakeSlotParamId(0, *index);
        };
        mAllSoundsOffId.Set(toId(defaults->FindDescriptorIndex("VST3_CtrlAllSoundsOff")));
        mAllNotesOffId.Set(toId(defaults->FindDescriptorIndex("VST3_CtrlAllNotesOff")));
    }
    for (std::uint32_t lane = 0; lane < kLaneCount; ++lane)
        mFirstKeyboardNote[lane].Set(lane < kMaxSlots ? controller->GetReservedParamId(lane, "KeyboardNote1")
                                                      : std::nullopt);
}

void ProcessDataManager::SetUpFeedbackOutputs(std::uint32_t lane, std::uint32_t count, float sampleRate)
{
    if (lane >= kLaneCount)
        return;
    auto& outputs = mStorage->mFeedbackOutputs[lane];
    const std::uint32_t used = std::min<std::uint32_t>(count, kMaxFeedbackOutputs);
    if (count > kMaxFeedbackOutputs)
        VELBRIN_LOG("param", LogLevel::Error, "Too many feedback streams in the engine");
    auto& countWord = mStorage->mFeedbackOutputCount[lane];
    const std::uint32_t previous = countWord.load();
    if (used < previous)
        countWord.store(used);
    for (std::uint32_t i = used; i < previous; ++i)
        outputs[i].Release();
    for (std::uint32_t i = 0; i < used; ++i)
        outputs[i].SetSampleRate(sampleRate);
    countWord.store(used);
}

std::uint32_t ProcessDataManager::GetFeedbackOutputCount(std::uint32_t lane) const
{
    return lane < kLaneCount ? mStorage->mFeedbackOutputCount[lane].load() : 0;
}

FeedbackOutput& ProcessDataManager::GetFeedbackOutput(std::uint32_t lane, std::uint32_t index)
{
    return mStorage->mFeedbackOutputs.at(lane).at(index);
}

void ProcessDataManager::ClearQueues(std::uint32_t lane, bool includeMidi)
{
    if (lane >= kLaneCount)
        return;
    ProcessDataStorage& storage = *mStorage;
    DataMessagePacket message;
    while (storage.mMessageInputQueue[lane].Pop(message))
        std::free(message.mData);
    while (storage.mUsedMessageQueue[lane].Pop(message))
        std::free(message.mData);
    storage.mParamInputQueue[lane].Discard();
    storage.mSlotParamQueue[lane].Discard();
    storage.mParamOutputQueue[lane].Discard();
    while (storage.mMessageOutputQueue[lane].Pop(message))
    {
        try
        {
            ReleaseOutputMessage(message, lane);
        }
        catch (const std::exception& exception)
        {
            VELBRIN_LOG("message", LogLevel::Error, exception.what());
        }
    }
    if (includeMidi)
    {
        storage.mMidiInputQueue[lane].Discard();
        storage.mPendingMidiQueue[lane].Discard();
    }
}

bool ProcessDataManager::SetUpVelbrinProcessData(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record,
                                                  std::uint32_t lane, PlugInHandler* slotHandler, bool withParams,
                                                  const HostBlockWindow& window)
{
    if (!mIsSetUp.load())
        VELBRIN_LOG("message", LogLevel::Error, "you need to call setup first");
    if (lane >= kLaneCount)
    {
        VELBRIN_LOG("process", LogLevel::Error, kWrongThreadText);
        return false;
    }
    record.mMidiInputCount = 0;
    record.mMidiOutputCount = 0;
    record.mParameterCount = 0;
    record.mOutputParameterCount = 0;
    record.mOutputMessageCount = 0;
    record.mDataMessageCount = 0;
    SetUpAudio(host, record, slotHandler, window);
    const bool result = withParams ? SetUpParams(host.inputParameterChanges, record, lane, window) : true;
    SetUpOutputLists(record, lane);
    return result;
}

void ProcessDataManager::SetUpAudio(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record,
                                    PlugInHandler* slotHandler, const HostBlockWindow& window)
{
    using Steinberg::Vst::AudioBusBuffers;
    const bool sideChainMode = record.mSideChainCount != 0 && record.mInputChannelCount == 0;
    record.mSampleCount = static_cast<std::uint32_t>(std::max(window.mLength, 0));
    const bool hasOutputs = host.numOutputs > 0 && host.outputs != nullptr;
    const std::uint32_t outputCount = hasOutputs ? static_cast<std::uint32_t>(host.outputs[0].numChannels) : 0;
    record.mOutputChannelCount = outputCount;

    const bool hasInputs = host.numInputs > 0 && host.inputs != nullptr;
    std::uint32_t inputCount = 0;
    std::uint32_t sideChainCount = 0;
    const AudioBusBuffers* sideChainBus = nullptr;
    if (hasInputs)
    {
        if (!sideChainMode)
        {
            if (slotHandler != nullptr && slotHandler->HasAudioInput())
            {
                inputCount = static_cast<std::uint32_t>(host.inputs[0].numChannels);
                if (host.numInputs > 1)
                {
                    sideChainBus = &host.inputs[1];
                    sideChainCount = static_cast<std::uint32_t>(host.inputs[1].numChannels);
                }
            }
        }
        else
        {
            sideChainBus = &host.inputs[0];
            sideChainCount = static_cast<std::uint32_t>(host.inputs[0].numChannels);
        }
    }
    record.mInputChannelCount = inputCount;
    record.mSideChainCount = sideChainCount;

    if (hasOutputs)
    {
        const std::int32_t start = window.mStart;
        if (inputCount == 0)
            record.mInputs = nullptr;
        else if (inputCount <= 2)
        {
            float** channels = host.inputs[0].channelBuffers32;
            if (record.mInputs == nullptr || channels == nullptr || channels[0] == nullptr)
            {
                record.mInputChannelCount = 0;
                record.mInputs = nullptr;
            }
            else
                for (std::uint32_t c = 0; c < inputCount; ++c)
                    record.mInputs[c] = channels[c] != nullptr ? channels[c] + start : nullptr;
        }
        else
            VELBRIN_LOG("process", LogLevel::Info, "nb of channels not supported: ", inputCount);

        if (outputCount >= 1 && outputCount <= 2)
        {
            float** channels = host.outputs[0].channelBuffers32;
            if (record.mOutputs != nullptr && channels != nullptr)
                for (std::uint32_t c = 0; c < outputCount; ++c)
                    record.mOutputs[c] = channels[c] != nullptr ? channels[c] + start : nullptr;
        }
        else
            VELBRIN_LOG("process", LogLevel::Info, "nb of channels not supported: ", outputCount);

        if (sideChainCount == 0)
            record.mSideChain = nullptr;
        else if (sideChainCount > 2)
            VELBRIN_LOG("process", LogLevel::Info, "nb of aux channels not supported: ", sideChainCount);
        else if (sideChainBus == nullptr || sideChainBus->numChannels <= 0 || sideChainBus->channelBuffers32 == nullptr ||
                 record.mSideChain == nullptr)
        {
            record.mSideChainCount = 0;
            record.mSideChain = nullptr;
        }
        else
            for (std::uint32_t c = 0; c < sideChainCount; ++c)
            {
                float* channel = sideChainBus->channelBuffers32[c];
                record.mSideChain[c] = channel != nullptr ? channel + start : nullptr;
            }
    }
    else
        VELBRIN_LOG("process", LogLevel::Info, "no output bus ...");

    const std::uint32_t streams = slotHandler != nullptr ? slotHandler->GetStreamCount() : 0;
    record.mFeedbackCount = streams;
    if (streams != 0)
        record.mFeedbackSources = slotHandler->GetStreamBuffers();
}

void ProcessDataManager::SetUpOutputLists(VelbrinProcessData& record, std::uint32_t lane)
{
    if (lane >= kLaneCount)
        return;
    ProcessDataStorage& storage = *mStorage;
    record.mMidiOutputs = storage.mMidiOutputLists[lane].data();
    record.mMidiOutputCount = 0;
    record.mMidiInputs = storage.mMidiInputLists[lane].data();
    if (record.mEventOutputLists == nullptr)
        return;
    const std::uint32_t lists = std::min<std::uint32_t>(record.mEventOutputListCount, kEventOutputListCount);
    for (std::uint32_t i = 0; i < lists; ++i)
        if (EventOutputList* list = record.mEventOutputLists[i])
        {
            list->mEvents = storage.mEventOutputLists[lane][i].data();
            list->mCount = 0;
        }
}

void ProcessDataManager::PreSetUpMidi(std::uint32_t, Steinberg::Vst::ProcessData&, VelbrinProcessData&)
{
}

void ProcessDataManager::PreForwardMidiOutput(std::uint32_t, VelbrinProcessData&, Steinberg::Vst::ProcessData&)
{
}

void ProcessDataManager::SetOutputChannel(std::uint8_t channel, bool enabled) noexcept
{
    mOutputChannel.store(channel);
    mOutputChannelOverride.store(enabled);
}

void ProcessDataManager::SetLaneRouting(std::uint32_t lane, std::int32_t state, std::uint8_t channel,
                                        bool overrideChannel) noexcept
{
    if (lane >= kLaneCount)
        return;
    mLaneRouting[lane].mState.store(state);
    mLaneRouting[lane].mChannel.store(channel);
    mLaneRouting[lane].mOverride.store(overrideChannel);
}

// ---------------------------------------------------------------------------
// Look-ups shared by the parts of the manager

ProcessDataManager::Resolved ProcessDataManager::Resolve(std::uint32_t paramId) const
{
    Resolved resolved;
    resolved.mSlot = GetSlotOfParamId(paramId);
    IProcessingController* controller = mController.load();
    if (controller == nullptr || resolved.mSlot >= kMaxSlots)
        return resolved;
    resolved.mTable = controller->FindInstrumentDescriptors(controller->GetSlotInstrumentKey(resolved.mSlot));
    if (resolved.mTable != nullptr)
        resolved.mDescriptor = resolved.mTable->GetDescriptor(GetInstrumentLocalId(paramId));
    return resolved;
}

ProcessDataManager::ValueCache* ProcessDataManager::CacheFor(std::uint32_t paramId) const
{
    const std::uint32_t slot = GetSlotOfParamId(paramId);
    if (slot >= kMaxSlots)
        return nullptr;
    const bool internal = (paramId & kInternalParamBit) != 0;
    return const_cast<ValueCache*>(&mValueCaches[slot][internal ? 1 : 0]);
}

std::optional<float> ProcessDataManager::GetCachedValue(std::uint32_t paramId) const
{
    const ValueCache* cache = CacheFor(paramId);
    const std::uint32_t index = GetInstrumentLocalId(paramId) & ~kInternalParamBit;
    if (cache == nullptr || index >= cache->mCount.load(std::memory_order_acquire))
        return std::nullopt;
    return cache->mValues[index].load(std::memory_order_relaxed);
}

} // namespace Velbrin::WrapperLib
