// The controller's audio-processor face: the buses, the host's set-up and activation,
// each audio block, the output safety clip, and the hand-over by which the message
// thread switches the processor of a slot while the audio thread keeps running.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/BaseControllerProcessingLink.h"
#include "wrapperlib/src/VST3/ProcessingDescriptorTable.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VelbrinProcessor/AudioPreviewPlayer.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

constexpr float kClipKnee = 2.5118864f;      // +8 dBFS
constexpr float kClipEnd = 5.4502573f;       // where the curve meets the ceiling
constexpr float kClipCeiling = 3.9810717f;   // +12 dBFS
constexpr double kMaxSampleRate = 384000.0;

} // namespace

// ---- Set-up ------------------------------------------------------------------------------

std::unique_ptr<ProcessDataManager> BaseController::CreateProcessDataManager()
{
    return std::make_unique<ProcessDataManager>();
}

IProcessingController& BaseController::GetProcessingController()
{
    if (!mProcessingLink)
        mProcessingLink = std::make_unique<ProcessingLink>(*this);
    return *mProcessingLink;
}

IInstrumentDescriptors* BaseController::GetProcessingDescriptors(std::int32_t key)
{
    if (!mDescriptorTables)
        mDescriptorTables = std::make_unique<ProcessingDescriptorTables>();
    return mDescriptorTables->Ensure(key);
}

bool BaseController::InitProcessing()
{
    if (mSkipProcessingInit)
        return true;
    RemoveAllBuses();
    AddAudioOutput(u"Stereo Out", Vst::SpeakerArr::kStereo);
    AddEventInput(u"Midi In", 16);

    // A second set-up replaces the whole processing side.
    TerminateProcessing();
    IProcessingController& link = GetProcessingController();
    for (const SlotData& record : mSlots)
        GetProcessingDescriptors(record.mInstrumentKey);
    GetProcessingDescriptors(kMainInstrumentKey);
    mPlugInsManager = std::make_unique<PlugInsManager>();
    mProcessDataManager = CreateProcessDataManager();
    mPlugInsMixer = std::make_unique<PlugInsMixer>(*mProcessDataManager, *mPlugInsManager);
    // The performance statistics arrive with their own part of the plug-in.
    mPlugInsMixer->SetPerformanceManager(nullptr);

    if (SlotData& first = mSlots[0]; first.mLimiter)
        first.mLimiter->Reconfigure(kMainInstrumentKey, false);

    bool result = true;
    if (!mPlugInsManager->Init(&link)) {
        VELBRIN_LOG_TEXT("init", LogLevel::Error, "mPlugInsManager->Init(this) failed: ", VELBRIN_SOURCE_FILE, ":",
                         __LINE__, " [ ", __func__, " ] ");
        result = false;
    }
    mPlugInsManager->SetCacheCapacity(mEngineCacheSettings.mCapacity);
    std::map<std::int32_t, PlugInsManager::CachePlanEntry> plan;
    for (const auto& [processor, counts] : mEngineCacheSettings.mPlan)
        plan[processor] = PlugInsManager::CachePlanEntry{counts.first, counts.second};
    mPlugInsManager->SetCachePlan(std::move(plan));
    mPlugInsManager->SetSendAll(mEngineCacheSettings.mSendAll);
    mPlugInsManager->SetSecondCacheSetting(mEngineCacheSettings.mSecondSetting);
    if (!mPlugInsManager->LoadPlugInsFactories()) {
        VELBRIN_LOG_TEXT("init", LogLevel::Error, "mPlugInsManager->LoadPlugInsFactories() failed: ",
                         VELBRIN_SOURCE_FILE, ":", __LINE__, " [ ", __func__, " ] ");
        result = false;
    }

    mProcessDataManager->SetUp(&link, mPlugInsManager.get());
    const std::uint32_t cpu = GetReservedInternalId(ReservedParams::kCpu, 0);
    mPlugInsMixer->SetLoadParameterIndex(cpu == kNoParamId ? -1 : static_cast<std::int32_t>(cpu));

    mPlugInsManager->LockProcessing(0);
    if (HasSoundStore())
        mPreviewPlayer = std::make_unique<AudioPreviewPlayer>();
    PlugInHandler* handler =
        mPlugInsManager->GetSlotCount() > 0 ? mPlugInsManager->GetActiveSlot(0).mHandler.get() : nullptr;
    if (handler != nullptr) {
        mProcessDataManager->SetUpFeedbackOutputs(0, handler->GetStreamCount(), mPlugInsManager->GetSampleRate());
        const Processor::Info_V5& info = handler->GetInfo();
        const std::uint32_t version = handler->GetVersion();
        if (info.mInputChannelCount > 0)
            AddAudioInput(u"Stereo In", Vst::SpeakerArr::kStereo, Vst::kMain, 0);
        if (version >= 3 && info.mAuxCount2 > 0) {
            const bool main = IsVST2Wrapper() || (IsStandaloneHost() && info.mInputChannelCount == 0);
            AddAudioInput(u"Sidechain", IsAAXWrapper() ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo,
                          main ? Vst::kMain : Vst::kAux, 0);
        }
        if (version >= 4 && info.mAuxFlag != 0)
            AddEventOutput(u"Midi Out", 0, Vst::kMain, 0);
    }
    mPlugInsManager->UnlockProcessing(0);

    const std::int32_t key = mSlots[0].mInstrumentKey;
    const std::optional<std::uint32_t> instanceState = FindSlotParamIdByName(key, 0, "Instance State");
    mInstanceStateId.store(instanceState.value_or(kNoParamId));
    return result;
}

void BaseController::TerminateProcessing()
{
    // The mixer's worker uses the managers; the data manager's queues refer to the
    // processor manager's handlers, whose libraries the processor manager unloads last.
    mPreviewPlayer.reset();
    if (mPlugInsMixer)
        mPlugInsMixer->SetActive(false);
    mPlugInsMixer.reset();
    mProcessDataManager.reset();
    mPlugInsManager.reset();
    for (SlotData& record : mSlots) {
        record.mFadeRequest.store(0);
        record.mSwitchState.store(0);
    }
    mProcessContext = MixerSlotState{};
}

bool BaseController::IsSlotProcessorActive(int slot) const
{
    if (!mPlugInsManager)
        return true;
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= mPlugInsManager->GetSlotCount())
        return false;
    const PlugInHandler* handler = mPlugInsManager->GetActiveSlot(static_cast<std::uint32_t>(slot)).mHandler.get();
    return handler != nullptr && handler->IsInitialised();
}

bool BaseController::IsProcessingRunning()
{
    return mPlugInsManager && mPlugInsManager->GetSlotCount() > 0 &&
           !mPlugInsManager->GetActiveSlot(0).IsEmpty();
}

tresult PLUGIN_API BaseController::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                      Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns > 0 && (inputs == nullptr || std::popcount(static_cast<uint64>(inputs[0])) != 2))
        return kResultFalse;
    if (numOuts > 0 && (outputs == nullptr || std::popcount(static_cast<uint64>(outputs[0])) != 2))
        return kResultFalse;
    return kResultOk;
}

tresult PLUGIN_API BaseController::setupProcessing(Vst::ProcessSetup& setup)
{
    VELBRIN_LOG_NOTICE("init", "setupProcessing");
    tresult result = kResultOk;
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) {
        VELBRIN_LOG_ERROR("init", "AudioEffect::setupProcessing failed ");
        result = kResultFalse;
    } else {
        SingleComponentEffect::setupProcessing(setup);
    }
    double rate = setup.sampleRate;
    if (rate > kMaxSampleRate) {
        rate = kMaxSampleRate;
        mShow96kWording = false;
        if (mSampleRateSupported)
            PostControllerMessage(BaseControllerMessageListener::kSampleRateWarning, 3, 0.0f);
    } else {
        mSampleRateSupported = true;
    }
    if (mPlugInsMixer) {
        std::optional<std::int32_t> blockSize;
        if (IsStandaloneHost() && setup.maxSamplesPerBlock >= 1 && setup.maxSamplesPerBlock <= 4095)
            blockSize = setup.maxSamplesPerBlock;
        mPlugInsMixer->SetSampleRate(static_cast<float>(rate), blockSize);
    } else {
        VELBRIN_LOG_ERROR("init", "No plugin mixer at this stage ");
    }
    if (mProcessDataManager) {
        for (std::uint32_t lane = 0; lane < kLaneCount; ++lane) {
            for (std::uint32_t i = 0; i < mProcessDataManager->GetFeedbackOutputCount(lane); ++i)
                mProcessDataManager->GetFeedbackOutput(lane, i).SetSampleRate(static_cast<float>(rate));
        }
        BindEngineValueStreams(mSlots[0].mInstrumentKey, 0);
        if (mPlugInsManager && mPlugInsManager->GetSlotCount() > 1) {
            for (int slot = 1; slot < kNbSlots; ++slot) {
                if (mSlots[static_cast<std::size_t>(slot)].mInstrumentKey != kNoInstrumentKey)
                    BindEngineValueStreams(mSlots[static_cast<std::size_t>(slot)].mInstrumentKey, slot);
            }
        }
    }
    if (mPreviewPlayer)
        mPreviewPlayer->PrepareToPlay(setup.maxSamplesPerBlock, rate);
    mProcessContext.mFadeRate[0] = static_cast<float>(200.0 / rate);
    mProcessContext.mFadeRate[1] = static_cast<float>(0.5 / rate);
    return result;
}

tresult PLUGIN_API BaseController::setActive(TBool state)
{
    if (mPlugInsMixer) {
        mPlugInsMixer->SetActive(state != 0);
        if (!state) {
            const std::uint32_t slots = mPlugInsManager ? mPlugInsManager->GetSlotCount() : 0;
            for (std::uint32_t slot = 0; slot < slots && slot < static_cast<std::uint32_t>(kNbSlots); ++slot) {
                mProcessContext.mSlotMode[slot] = 0;
                mSlots[slot].mFadeRequest.store(0);
                mProcessContext.mFadeState[slot] = 0;
                mSlots[slot].mSwitchState.store(3);
            }
        }
    }
    SingleComponentEffect::setActive(state);
    if (state && IsAAXWrapper() && mPanicParam != kNoParamId) {
        SetParamValue(ChangeSource::kProgrammatic, mPanicParam, ParamValue(1.0f));
        SetParamValue(ChangeSource::kProgrammatic, mPanicParam, ParamValue(0.0f));
    }
    return kResultOk;
}

uint32 PLUGIN_API BaseController::getLatencySamples()
{
    return static_cast<uint32>(ProcessLatency());
}

std::int32_t BaseController::ProcessLatency()
{
    if (!mPlugInsManager || mPlugInsManager->GetSlotCount() == 0)
        return 0;
    PlugInHandler* handler = mPlugInsManager->GetActiveSlot(0).mHandler.get();
    if (handler == nullptr)
        return 0;
    if (handler->GetVersion() > 3) {
        if (auto* processor = dynamic_cast<Processor::IProcessor_V4*>(handler->GetProcessor()))
            return static_cast<std::int32_t>(processor->GetLatency());
    }
    // Older processors are late by their processing block.
    return handler->GetVersion() >= 2 ? static_cast<std::int32_t>(handler->GetInfo().mBufferSize) : 0;
}

// ---- Blocks ------------------------------------------------------------------------------

tresult PLUGIN_API BaseController::process(Vst::ProcessData& data)
{
    mProcessCalled.store(true);
    try {
        if (data.numSamples <= 0 || data.numOutputs <= 0) {
            if (data.inputParameterChanges != nullptr && mPlugInsMixer)
                mPlugInsMixer->ProcessParametersOnly(data);
        } else {
            ProcessBlock(data);
        }
        SoftClipOutputs(data);
        return kResultOk;
    } catch (...) {
        VELBRIN_LOGGER()->Log("internal", LogLevel::Error, "assert fail  => false\nat file : ", VELBRIN_SOURCE_FILE,
                              ":", __LINE__, "\nUnknown error in BaseController process");
        SoftClipOutputs(data);
        return kResultFalse;
    }
}

void BaseController::ProcessBlock(Vst::ProcessData& data)
{
    if (!mPlugInsMixer || !mPlugInsManager)
        return;
    mInProcess = true;
    bool ran = false;
    if (mBusy == 0) {
        MixerSlotState& state = mProcessContext;
        state.mParallelAllowed = mMultiCore;
        state.mHoldOnFlag = mHoldFlag;
        if (mSwitchMode != 0)
            ApplySlotRequests(mSwitchMode);
        else
            state.mSwitchMode = 0;
        const std::uint32_t slots = std::min<std::uint32_t>(mPlugInsManager->GetSlotCount(), kNbSlots);
        for (std::uint32_t slot = 0; slot < slots; ++slot) {
            SlotData& record = mSlots[slot];
            if (record.mFadeRequest.load() == 1) {
                if (state.mSwitchMode != 0 && state.mSlotMode[slot] == 1) {
                    record.mFadeRequest.store(0);
                    std::swap(mPlugInsManager->GetPreparedSlot(slot), mPlugInsManager->GetActiveSlot(slot));
                    if (slot == 0) {
                        for (std::uint32_t other = 1; other < slots; ++other) {
                            mSlots[other].mFadeRequest.store(0);
                            std::swap(mPlugInsManager->GetPreparedSlot(other), mPlugInsManager->GetActiveSlot(other));
                        }
                    }
                } else {
                    record.mFadeRequest.store(2);
                }
            }
            if (record.mFadeRequest.load() == 2 && state.mFadeState[slot] == 0) {
                state.mFadeGain[slot] = 1.0f;
                state.mFadeState[slot] = 1;
            } else if (record.mFadeRequest.load() == 0) {
                state.mFadeState[slot] = 0;
            }
        }
        ran = mPlugInsMixer->Process(data, state);
        AdvanceSlotFades(data.numSamples);
        mAnySlotReady.store(state.mSlotFlag[0] || state.mSlotFlag[1] || state.mSlotFlag[2]);
        if (mPreviewPlayer && data.numOutputs > 0 && data.outputs[0].channelBuffers32 != nullptr)
            mPreviewPlayer->MixInto(data.outputs[0].channelBuffers32, data.outputs[0].numChannels, data.numSamples);
    }
    if (!ran || !mInitialized)
        SilenceOutputs(data);
    mInProcess = false;
}

void BaseController::ApplySlotRequests(std::int32_t mode)
{
    MixerSlotState& state = mProcessContext;
    const std::uint32_t slots = mPlugInsManager ? std::min<std::uint32_t>(mPlugInsManager->GetSlotCount(), kNbSlots) : 0;
    const auto switchWithSecondary = [this](std::uint32_t slot) {
        SlotData& record = mSlots[slot];
        std::int32_t expected = 0;
        const bool held = mPlugInsManager->mSecondaryLock[slot].load() == 1;
        const bool taken = !held && !mPlugInsManager->mSecondaryBusy[slot].load() &&
                           mPlugInsManager->mSecondaryLock[slot].compare_exchange_strong(expected, 1);
        if (held || taken) {
            std::swap(mPlugInsManager->GetActiveSlot(slot), mPlugInsManager->GetRetiredSlot(slot));
            mPlugInsManager->mSlotBusy[slot].store(true);
            record.mPreviousKey = record.mCurrentKey;
            if (taken)
                mPlugInsManager->mSecondaryLock[slot].store(0);
        }
        std::swap(mPlugInsManager->GetPreparedSlot(slot), mPlugInsManager->GetActiveSlot(slot));
        record.mCurrentKey = record.mNextKey;
    };
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        if (mSlots[slot].mSwitchState.load() != 1)
            continue;
        mAnySlotReady.store(true);
        for (std::uint32_t other = 0; other < slots; ++other) {
            if (state.mSlotMode[other] != 2)
                continue;
            // A cross-fade still runs: it ends first.
            if (state.mFadeState[other] != 1) {
                mSlots[other].mFadeRequest.store(2);
                if (state.mFadeState[other] == 0)
                    state.mFadeGain[other] = 1.0f;
                state.mFadeState[other] = 1;
            }
            return;
        }
        const bool all = slot == 0;
        for (std::uint32_t each = 0; each < slots; ++each) {
            if (each != slot && !(all && mSlots[each].mSwitchState.load() == 1))
                continue;
            if (state.mSlotMode[slot] == 0) {
                switchWithSecondary(each);
            } else {
                std::swap(mPlugInsManager->GetPreparedSlot(each), mPlugInsManager->GetActiveSlot(each));
                mSlots[each].mCurrentKey = mSlots[each].mNextKey;
            }
        }
        if (mode == 3) {
            int previous = 0;
            int current = 0;
            for (std::uint32_t each = 0; each < slots; ++each) {
                previous += mSlots[each].mPreviousKey != 0 ? 1 : 0;
                current += mSlots[each].mCurrentKey != 0 ? 1 : 0;
            }
            state.mSwitchMode = previous > 2 || current > 2 ? 1 : 2;
        } else {
            state.mSwitchMode = static_cast<std::uint32_t>(mode);
        }
        for (std::uint32_t each = 0; each < slots; ++each) {
            if (each != slot && !all)
                continue;
            mSlots[each].mSwitchState.store(2);
            state.mSlotMode[each] = 1;
        }
        if (state.mSwitchMode == 2 && mProcessDataManager) {
            state.mHeldNoteCount = mProcessDataManager->GetHeldNoteCount(0);
            for (std::uint8_t note = 0; note < 128; ++note)
                state.mHeldNotes.set(note, mProcessDataManager->IsNoteHeld(0, note));
        }
    }
}

void BaseController::AdvanceSlotFades(std::int32_t sampleCount)
{
    MixerSlotState& state = mProcessContext;
    const std::uint32_t slots = mPlugInsManager ? std::min<std::uint32_t>(mPlugInsManager->GetSlotCount(), kNbSlots)
                                                : static_cast<std::uint32_t>(kNbSlots);
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        SlotData& record = mSlots[slot];
        if (record.mFadeRequest.load() != 2 && state.mFadeState[slot] != 0)
            record.mFadeRequest.store(2);
        if (record.mFadeRequest.load() != 2)
            continue;
        const float rate = state.mFadeState[slot] == 1 ? state.mFadeRate[0] : state.mFadeRate[1];
        state.mFadeGain[slot] = std::max(0.0f, state.mFadeGain[slot] - static_cast<float>(sampleCount) * rate);
        if (state.mFadeGain[slot] != 0.0f)
            continue;
        record.mFadeRequest.store(3);
        if (state.mSwitchMode == 0)
            continue;
        if (slot == 0) {
            // A plain processor handler has nothing to do when the fade ends.
            const bool firstPending = mSlots[0].mSwitchState.load() == 1;
            for (std::uint32_t each = 0; each < slots; ++each) {
                state.mSlotMode[each] = 0;
                state.mFadeState[each] = 0;
                if (!firstPending)
                    mSlots[each].mSwitchState.store(3);
            }
        } else {
            state.mSlotMode[slot] = 0;
            state.mFadeState[slot] = 0;
            if (record.mSwitchState.load() != 1 && mSlots[0].mSwitchState.load() != 1)
                record.mSwitchState.store(3);
        }
    }
}

float BaseController::SoftClipSample(float x)
{
    if (std::isnan(x))
        return x;
    const float magnitude = std::fabs(x);
    if (magnitude <= kClipKnee)
        return x;
    const float sign = x >= 0.0f ? 1.0f : -1.0f;
    if (magnitude < kClipEnd)
        return (1.8548568f - 0.17016234f * magnitude) * x - sign * 1.0736517f;
    return sign * kClipCeiling;
}

void BaseController::SoftClipOutputs(Vst::ProcessData& data)
{
    if (data.outputs == nullptr || data.numSamples <= 0 || data.symbolicSampleSize != Vst::kSample32)
        return;
    for (int32 bus = 0; bus < data.numOutputs; ++bus) {
        Vst::AudioBusBuffers& buffers = data.outputs[bus];
        if (buffers.channelBuffers32 == nullptr)
            continue;
        for (int32 channel = 0; channel < buffers.numChannels; ++channel) {
            float* samples = buffers.channelBuffers32[channel];
            if (samples == nullptr)
                continue;
            for (int32 i = 0; i < data.numSamples; ++i)
                samples[i] = SoftClipSample(samples[i]);
        }
    }
}

// ---- Engine value streams ----------------------------------------------------------------

void BaseController::BindEngineValueStreams(std::int32_t key, int slot)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return;
    std::set<std::int32_t> seen;
    for (const std::uint32_t local : descriptors->mStreamParams) {
        const ParamDescriptor& descriptor = descriptors->GetDescriptor(local);
        if (!seen.insert(descriptor.mStreamId).second)
            VELBRIN_THROW("Multiple streams define the same id for their \"stream\" attribute.");
        const std::uint32_t id = MakeSlotParamId(static_cast<std::uint32_t>(slot), local);
        if (FindBaseParam(id, GetSlotContext(slot, kLiveBank)) == nullptr) {
            VELBRIN_LOG_ERROR("parameters", "Can't send engine value to controller: param ", descriptor.mName,
                              " doesn't exist in slot ", slot);
            return;
        }
        // The stream is reached by its stream id (FindEngineValueStream): an address
        // never travels inside a parameter value, a preset or a saved state.
    }
}

StreamBuffer* BaseController::FindEngineValueStream(int slot, std::uint32_t id)
{
    if (!mProcessDataManager || slot < 0 || slot >= kNbSlots)
        return nullptr;
    const InstrumentParamDesc* descriptors = DescriptorsOfSlot(slot);
    if (!descriptors || !descriptors->mStreamParams.count(GetInstrumentLocalId(id)))
        return nullptr;
    const std::int32_t stream = descriptors->GetDescriptor(GetInstrumentLocalId(id)).mStreamId;
    const auto lane = static_cast<std::uint32_t>(slot);
    if (stream < 0 || static_cast<std::uint32_t>(stream) >= mProcessDataManager->GetFeedbackOutputCount(lane))
        return nullptr;
    return &mProcessDataManager->GetFeedbackOutput(lane, static_cast<std::uint32_t>(stream));
}

// ---- Slot switching ----------------------------------------------------------------------

void BaseController::RequestSlotFadeOut(int slot)
{
    if (slot < 0 || slot >= kNbSlots || mBusy != 0 || !mFadeBeforeSwitch || !mProcessCalled.load())
        return;
    SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    int expected = 0;
    record.mFadeRequest.compare_exchange_strong(expected, 1);
    const auto start = std::chrono::steady_clock::now();
    while ((record.mFadeRequest.load() == 1 || record.mFadeRequest.load() == 2) &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BaseController::RequestSlotSwitch(const std::array<std::int32_t, 3>& keys, int bank)
{
    const std::uint32_t slots = mPlugInsManager ? std::min<std::uint32_t>(mPlugInsManager->GetSlotCount(), kNbSlots) : 0;
    // Without a switch mode the audio side takes no request: the processors were put
    // in place directly, and only the keys follow.
    const bool handOver = mProcessCalled.load() && mSwitchMode != 0;
    bool requested = false;
    for (int slot = 0; slot < kNbSlots; ++slot) {
        SlotData& record = GetSlot(slot, bank);
        if (!record.mEngineReload)
            continue;
        SlotData& live = mSlots[static_cast<std::size_t>(slot)];
        const std::int32_t key = keys[static_cast<std::size_t>(slot)];
        if (handOver) {
            live.mNextKey = key;
            live.mSwitchState.store(1);
            requested = true;
            continue;
        }
        if (mSwitchMode != 0 && static_cast<std::uint32_t>(slot) < slots) {
            const auto index = static_cast<std::uint32_t>(slot);
            std::swap(mPlugInsManager->GetActiveSlot(index), mPlugInsManager->GetRetiredSlot(index));
            mPlugInsManager->mSlotBusy[index].store(true);
            std::swap(mPlugInsManager->GetPreparedSlot(index), mPlugInsManager->GetActiveSlot(index));
        }
        live.mPreviousKey = live.mCurrentKey;
        live.mCurrentKey = key;
    }
    if (!requested)
        return;
    if (mMessageListener)
        mMessageListener->startTimer(BaseControllerMessageListener::kSlotSwitchTimer, 10);
    const auto start = std::chrono::steady_clock::now();
    const auto pending = [this] {
        for (const SlotData& record : mSlots) {
            if (record.mSwitchState.load() == 1)
                return true;
        }
        return false;
    };
    while (pending() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CompleteSlotSwitches();
}

void BaseController::CompleteSlotSwitches()
{
    bool busy = false;
    for (std::size_t slot = 0; slot < mSlots.size(); ++slot) {
        SlotData& record = mSlots[slot];
        if (record.mSwitchState.load() == 3) {
            if (mPlugInsManager && slot < mPlugInsManager->GetSlotCount()) {
                const auto index = static_cast<std::uint32_t>(slot);
                mPlugInsManager->LockRetired(index);
                SlotRecord& retired = mPlugInsManager->GetRetiredSlot(index);
                if (!retired.IsEmpty())
                    mPlugInsManager->ReturnToCache(retired);
                retired.Clear();
                mPlugInsManager->mSlotBusy[index].store(false);
                mPlugInsManager->UnlockRetired(index);
            }
            record.mSwitchState.store(0);
        } else if (record.mSwitchState.load() != 0) {
            busy = true;
        }
    }
    if (!busy && mMessageListener)
        mMessageListener->stopTimer(BaseControllerMessageListener::kSlotSwitchTimer);
}

void BaseController::DiscardPendingProcessors()
{
    if (!mPlugInsManager)
        return;
    for (std::uint32_t slot = 0; slot < mPlugInsManager->GetSlotCount(); ++slot) {
        SlotRecord& pending = mPlugInsManager->GetPreparedSlot(slot);
        if (!pending.IsEmpty())
            pending.Clear();
    }
}

void BaseController::LockProcessorSlot(bool lock, int slot)
{
    if (!mPlugInsMixer || !mPlugInsManager || slot < 0)
        return;
    if (!lock && slot == 0) {
        const ParamInterface* multiCore = FindReservedExtra(ReservedParams::kMultiCore);
        mMultiCore = multiCore && multiCore->GetValue().IsFloat() && multiCore->GetValue().GetFloat() > 0.5f;
    }
    mPlugInsMixer->LockSlot(lock, static_cast<std::uint32_t>(slot));
}

// ---- The preset manager's hand-over of a load --------------------------------------------

bool BaseController::IsSlotSwitchInProgress() const
{
    for (const SlotData& record : mSlots) {
        if (record.mSwitchState.load() != 0 && record.mSwitchState.load() != 3)
            return true;
    }
    return false;
}

void BaseController::ApplyPendingProcessorChanges()
{
    CompleteSlotSwitches();
}

void BaseController::SuspendSlotProcessing(int slot)
{
    RequestSlotFadeOut(slot);
}

void BaseController::ClearSlotProcessingRequest(int slot, bool keepReady)
{
    if (slot < 0 || slot >= kNbSlots)
        return;
    SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    if (keepReady && record.mFadeRequest.load() == 3)
        return;
    record.mFadeRequest.store(0);
}

void BaseController::ResumeSlotProcessing()
{
    for (SlotData& record : mSlots) {
        int expected = 3;
        record.mFadeRequest.compare_exchange_strong(expected, 0);
    }
}

void BaseController::SwitchSlotInstruments(const std::array<std::int32_t, 3>& instrumentIds, int bank)
{
    RequestSlotSwitch(instrumentIds, bank);
}

bool BaseController::RequestSlotInstrumentSwitch(int slot, std::int32_t instrumentId, int bank)
{
    if (!mPlugInsManager || slot < 1 || slot >= kNbSlots ||
        static_cast<std::uint32_t>(slot) >= mPlugInsManager->GetSlotCount() || mSwitchMode == 0)
        return false;
    if (!GetSlot(slot, bank).mEngineReload)
        return false;
    SlotData& live = mSlots[static_cast<std::size_t>(slot)];
    live.mNextKey = instrumentId;
    live.mSwitchState.store(1);
    if (mMessageListener)
        mMessageListener->startTimer(BaseControllerMessageListener::kSlotSwitchTimer, 10);
    return true;
}

bool BaseController::IsSlotInstrumentSwitchPending(int slot)
{
    return slot >= 0 && slot < kNbSlots && mSlots[static_cast<std::size_t>(slot)].mSwitchState.load() == 1;
}

bool BaseController::LockMixerSlots(int slot)
{
    if (!mPlugInsMixer || !mPlugInsManager)
        return false;
    LockProcessorSlot(true, slot);
    return true;
}

void BaseController::UnlockMixerSlots(int slot)
{
    LockProcessorSlot(false, slot);
}

void BaseController::WriteEngineParamValue(std::uint32_t id, float value)
{
    if (IsProcessingRunning())
        PushParamToEngine(id, ParamValue(value));
}

void BaseController::PushParamToEngine(std::uint32_t id, const ParamValue& value)
{
    if (!mPlugInsManager || !mProcessDataManager) {
        VELBRIN_LOG_ERROR("parameters", "Processor: could not process internal paramdata (id:", id,
                          ", name:", GetParamName(id), ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    if (value.IsFloat()) {
        const float number = value.GetFloat();
        mProcessDataManager->PushParamDataFromProcessorNotify(id, &number, sizeof(number));
        return;
    }
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    value.GetData(bytes, size);
    mProcessDataManager->PushParamDataFromProcessorNotify(id, bytes, size);
}

void BaseController::SetPreviewFile(const std::string& path)
{
    if (!mPreviewPlayer || path == mPreviewPlayer->GetUrl())
        return;
    mPreviewPlayer->SetUrl(path);
    if (mPreviewPlayer->IsPlaying())
        mPreviewPlayer->Play(true);
}

} // namespace Velbrin::WrapperLib
