// The controller's audio-processor face: the buses, the host's set-up and activation,
// each audio block, the output safety clip, and the hand-over by which the message
// thread switches the processor of a slot while the audio thread keeps running.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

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

bool BaseController::InitProcessing()
{
    if (mSkipProcessingInit)
        return true;
    RemoveAllBuses();
    AddAudioOutput(u"Stereo Out", Vst::SpeakerArr::kStereo);
    AddEventInput(u"Midi In", 16);
    if (SlotData& first = mSlots[0]; first.mLimiter)
        first.mLimiter->Reconfigure(kMainInstrumentKey, false);
    return true;
}

void BaseController::TerminateProcessing() {}

bool BaseController::IsSlotProcessorActive(int) const
{
    return true;
}

bool BaseController::IsProcessingRunning()
{
    return false;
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
    for (int slot = 0; slot < kNbSlots; ++slot) {
        if (slot == 0 || mSlots[static_cast<std::size_t>(slot)].mInstrumentKey != kNoInstrumentKey)
            BindEngineValueStreams(mSlots[static_cast<std::size_t>(slot)].mInstrumentKey, slot);
    }
    return result;
}

tresult PLUGIN_API BaseController::setActive(TBool state)
{
    if (!state) {
        for (SlotData& record : mSlots) {
            record.mFadeRequest.store(0);
            record.mSwitchState.store(3);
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
    return 0;
}

// ---- Blocks ------------------------------------------------------------------------------

tresult PLUGIN_API BaseController::process(Vst::ProcessData& data)
{
    mProcessCalled.store(true);
    try {
        if (data.numSamples > 0 && data.numOutputs > 0)
            ProcessBlock(data);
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
    mInProcess = true;
    // No slot runs a processor: the instrument's sound comes from the hardware.
    SilenceOutputs(data);
    mInProcess = false;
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
        // The display streams are reached by their stream id through the processing
        // data, never through an address stored in a parameter value.
    }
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
    for (int slot = 0; slot < kNbSlots; ++slot) {
        SlotData& record = GetSlot(slot, bank);
        if (!record.mEngineReload)
            continue;
        SlotData& live = mSlots[static_cast<std::size_t>(slot)];
        if (mProcessCalled.load()) {
            live.mNextKey = keys[static_cast<std::size_t>(slot)];
            live.mSwitchState.store(1);
        } else {
            live.mPreviousKey = live.mCurrentKey;
            live.mCurrentKey = keys[static_cast<std::size_t>(slot)];
        }
    }
    if (!mProcessCalled.load())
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
    for (SlotData& record : mSlots) {
        if (record.mSwitchState.load() == 3)
            record.mSwitchState.store(0);
        else if (record.mSwitchState.load() != 0)
            busy = true;
    }
    if (!busy && mMessageListener)
        mMessageListener->stopTimer(BaseControllerMessageListener::kSlotSwitchTimer);
}

void BaseController::DiscardPendingProcessors() {}

void BaseController::LockProcessorSlot(bool lock, int slot)
{
    (void)slot;
    if (!lock) {
        const ParamInterface* multiCore = FindReservedExtra(ReservedParams::kMultiCore);
        mMultiCore = multiCore && multiCore->GetValue().IsFloat() && multiCore->GetValue().GetFloat() > 0.5f;
    }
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

bool BaseController::RequestSlotInstrumentSwitch(int, std::int32_t, int)
{
    // No slot runs a processor to switch.
    return false;
}

bool BaseController::IsSlotInstrumentSwitchPending(int slot)
{
    return slot >= 0 && slot < kNbSlots && mSlots[static_cast<std::size_t>(slot)].mSwitchState.load() == 1;
}

bool BaseController::LockMixerSlots(int slot)
{
    LockProcessorSlot(true, slot);
    return false;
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
    (void)value;
    VELBRIN_LOG_ERROR("parameters", "Processor: could not process internal paramdata (id:", id,
                      ", name:", GetParamName(id), ") PluginManager or ProcessDataMgr not initialized");
}

} // namespace Velbrin::WrapperLib
