#pragma once

#include "wrapperlib/src/VelbrinProcessor/IParamMappingSource.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataStorage.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessingParamDescriptor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

namespace Velbrin::WrapperLib
{

class IInstrumentDescriptors;
class IProcessingController;
class PlugInHandler;
class PlugInsManager;

// The part of a host block that one processing pass covers: a host block above
// the largest block size runs in pieces. Offsets of the host's parameter points
// and events are taken relative to the start; the last piece also takes those
// stamped at or beyond the block's end.
struct HostBlockWindow
{
    std::int32_t mStart = 0;
    std::int32_t mLength = 0;
    bool mLast = true;

    bool Contains(std::int32_t offset) const noexcept
    {
        return offset >= mStart && (offset < mStart + mLength || mLast);
    }
};

// Moves everything that crosses between the controller (message thread), the
// processor slots (audio threads) and the outputs: it owns the storage of
// lists, queues and block pools, fills a slot's processing record before each
// block (audio, parameters from the controller and the host, MIDI), empties
// the record's outputs after it, and drains the output queues into the
// controller every 20 ms on the message thread.
class ProcessDataManager : public juce::Timer, public IEngineValueCache
{
public:
    // Room of each value cache (current values of a slot's parameters).
    static constexpr std::uint32_t kValueCacheCapacity = 16384;
    // MIDI-CC helper parameters: 16 channels x 130 controller slots.
    static constexpr std::uint32_t kMidiHelperCount = 2080;
    static constexpr std::uint32_t kMidiHelperControllers = 130;
    static constexpr std::int32_t kTimerPeriodMs = 20;
    // Logged when a lane outside the four is asked for.
    static constexpr const char* kWrongThreadText =
        "This function be called from the audio thread, OR the audio thread ID is wrong which means another "
        "functions has been called from the wrong thread";

    // The channel that replaces a forwarded event's own.
    struct ChannelOverride
    {
        std::uint8_t mChannel = 0;
        bool mEnabled = false;
    };
    // A lane's note gate and routing record (set from the controller's thread).
    struct LaneRouting
    {
        std::atomic<std::int32_t> mState{1};
        std::atomic<std::uint8_t> mChannel{0};
        std::atomic<bool> mOverride{false};
    };
    // One entry of the keyboard-note display table.
    struct KeyboardNoteEntry
    {
        std::int32_t mParamId = -1;
        std::int32_t mZero = 0;
        float mValue = 0.0f;
        std::uint8_t mChannel = 0;
    };

    ProcessDataManager();
    ~ProcessDataManager() override;

    // --- Lifecycle (message thread) ---
    void SetUp(IProcessingController* controller, PlugInsManager* manager);
    bool IsSetUp() const noexcept { return mIsSetUp.load(); }
    void OnSlotInstrumentChanged(std::uint32_t slot);
    // The lane's display streams: count elements at the sample rate. Call while
    // the lane's slot is not processing.
    void SetUpFeedbackOutputs(std::uint32_t lane, std::uint32_t count, float sampleRate);
    std::uint32_t GetFeedbackOutputCount(std::uint32_t lane) const;
    FeedbackOutput& GetFeedbackOutput(std::uint32_t lane, std::uint32_t index);
    // Empties every queue of a lane (only while the lane is not processing).
    void ClearQueues(std::uint32_t lane, bool includeMidi);

    // --- Block set-up (audio thread of the lane) ---
    bool SetUpVelbrinProcessData(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record, std::uint32_t lane,
                                 PlugInHandler* slotHandler, bool withParams, const HostBlockWindow& window);
    void SetUpAudio(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record, PlugInHandler* slotHandler,
                    const HostBlockWindow& window);
    void SetUpOutputLists(VelbrinProcessData& record, std::uint32_t lane);

    // --- Parameter input ---
    // Controller's thread: a value (pointer to a float) or data for the engine.
    bool PushParamDataFromProcessorNotify(std::uint32_t paramId, const void* value, std::uint64_t size);
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, VelbrinProcessData& record, std::uint32_t lane,
                     const HostBlockWindow& window);
    bool AddParameterPacketOnAudioEngineQueue(VelbrinProcessData& record, std::uint32_t paramId, float value,
                                              std::int32_t sampleOffset, std::uint32_t lane);
    void UpdateValueCache(std::uint32_t paramId, float value);
    std::optional<float> GetCachedValue(std::uint32_t paramId) const override;

    // --- MIDI ---
    void SetUpMidi(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record, std::uint32_t lane,
                   std::int32_t& gate, const HostBlockWindow& window);
    bool ProcessMidiEventInSlots(std::uint32_t lane, VelbrinProcessData& record, const VelbrinMIDIPacket& packet,
                                 std::int32_t gate);
    static bool SteinbergToVelbrinMIDIPacket(const Steinberg::Vst::Event& event, VelbrinMIDIPacket& packet);
    static bool VelbrinMIDIPacketToSteinberg(const VelbrinMIDIPacket& packet, Steinberg::Vst::Event& event,
                                             const ChannelOverride& channelOverride);
    std::int32_t GetHeldNoteCount(std::uint32_t lane) const noexcept;
    bool IsNoteHeld(std::uint32_t lane, std::uint8_t note) const noexcept;

    // --- Block tear-down and the message-thread timer ---
    bool TearDownVelbrinProcessData(VelbrinProcessData& record, Steinberg::Vst::ProcessData& host, std::uint32_t lane,
                                    bool forwardOutputs, const HostBlockWindow& window);
    bool AddParameterPacketOnOutputQueue(const ParameterPacket& packet, std::uint32_t lane);
    // Hands the record's consumed input data messages to the message thread,
    // which frees their heap blocks, and empties the record's list.
    void RecycleInputMessages(VelbrinProcessData& record, std::uint32_t lane) noexcept;
    void timerCallback() override;
    bool IsOutputHeld(std::uint32_t lane) const noexcept { return mOutputHeld[lane].load(); }

    // --- MIDI routing settings ---
    void SetChannelFilter(bool on) noexcept { mChannelFilter.store(on); }
    void SetForwardMidiToHost(bool on) noexcept { mForwardToHost.store(on); }
    void SetMidiOutputMode(std::int32_t mode) noexcept { mMidiOutputMode.store(mode); }
    void SetOutputChannel(std::uint8_t channel, bool enabled) noexcept;
    void SetLaneRouting(std::uint32_t lane, std::int32_t state, std::uint8_t channel, bool overrideChannel) noexcept;

    ProcessDataStorage& GetStorage() noexcept { return *mStorage; }
    IProcessingController* GetController() const noexcept { return mController.load(); }
    const KeyboardNoteEntry& GetKeyboardNoteEntry(std::uint8_t note) const { return mKeyboardNotes[note & 0x7F]; }

    // Hooks for products: the first is not called in this system.
    virtual void OnReservedHook() {}
    virtual void PreSetUpMidi(std::uint32_t lane, Steinberg::Vst::ProcessData& host, VelbrinProcessData& record);
    virtual void PreForwardMidiOutput(std::uint32_t lane, VelbrinProcessData& record,
                                      Steinberg::Vst::ProcessData& host);

private:
    // A parameter id that may be absent, readable from any thread.
    class OptionalId
    {
    public:
        void Set(std::optional<std::uint32_t> id) noexcept { mValue.store(id.has_value() ? *id : kAbsent); }
        std::optional<std::uint32_t> Get() const noexcept
        {
            const std::int64_t value = mValue.load();
            if (value == kAbsent)
                return std::nullopt;
            return static_cast<std::uint32_t>(value);
        }

    private:
        static constexpr std::int64_t kAbsent = -1;
        std::atomic<std::int64_t> mValue{kAbsent};
    };

    // The current values of one list of a slot's parameters, written while
    // the audio thread may write them too: fixed room, never reallocated.
    struct ValueCache
    {
        std::unique_ptr<std::atomic<float>[]> mValues{new std::atomic<float>[kValueCacheCapacity]()};
        std::atomic<std::uint32_t> mCount{0};
    };

    // Accumulated bases of relative mapping targets: fixed room, no allocation.
    class AccumulationTable
    {
    public:
        static constexpr std::size_t kCapacity = 256;
        void Clear() noexcept;
        float* Find(std::uint32_t id) noexcept;
        float* Insert(std::uint32_t id, float value) noexcept;

    private:
        std::array<std::uint32_t, kCapacity> mIds{};
        std::array<float, kCapacity> mValues{};
        std::array<bool, kCapacity> mUsed{};
    };

    struct Resolved
    {
        std::uint32_t mSlot = 0;
        IInstrumentDescriptors* mTable = nullptr;
        const ProcessingParamDescriptor* mDescriptor = nullptr;
    };
    Resolved Resolve(std::uint32_t paramId) const;
    ValueCache* CacheFor(std::uint32_t paramId) const;
    void ReleaseOutputMessage(DataMessagePacket& message, std::uint32_t lane);
    void ForwardMidiToHost(VelbrinProcessData& record, Steinberg::Vst::ProcessData& host, std::uint32_t lane,
                           const HostBlockWindow& window);
    void UpdateKeyboardNoteDisplay(VelbrinProcessData& record, std::uint32_t lane);
    void TearDownOutputMessages(VelbrinProcessData& record, std::uint32_t lane, IInstrumentDescriptors* table);
    void TearDownOutputParameters(VelbrinProcessData& record, std::uint32_t lane, IInstrumentDescriptors* table);
    void DrainSlot(std::uint32_t slot);
    void FilterMappedTargets(std::uint32_t lane);
    void WriteMappedPackets(VelbrinProcessData& record, std::uint32_t lane, std::uint32_t base,
                            std::uint32_t pointIndex, std::uint32_t points, std::int32_t offset);

    std::atomic<bool> mIsSetUp{false};
    std::atomic<IProcessingController*> mController{nullptr};
    std::atomic<PlugInsManager*> mManager{nullptr};
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    std::unique_ptr<ProcessDataStorage> mStorage;
    std::array<std::atomic<bool>, kLaneCount> mOutputHeld{};
    MappedValueList mMappedTargets;
    MappedValueList mMappedCacheTargets;
    AccumulationTable mAccumulation;
    std::array<std::array<ValueCache, 2>, kMaxSlots> mValueCaches; // [slot][0 host-visible, 1 internal]
    OptionalId mAllSoundsOffId;
    OptionalId mAllNotesOffId;
    OptionalId mFirstKeyboardNoteOfSlot0;
    std::array<OptionalId, kLaneCount> mFirstKeyboardNote;
    OptionalId mMidiChannelId;
    std::atomic<bool> mChannelFilter{false};
    std::atomic<bool> mForwardToHost{true};
    std::atomic<std::int32_t> mMidiOutputMode{2};
    std::atomic<std::uint8_t> mOutputChannel{0};
    std::atomic<bool> mOutputChannelOverride{false};
    std::array<LaneRouting, kLaneCount> mLaneRouting;
    std::array<KeyboardNoteEntry, 128> mKeyboardNotes{};
    OptionalId mPerNotePressureId;
    std::array<std::bitset<128>, kLaneCount> mHeldNotes{};
    std::array<std::int32_t, kLaneCount> mHeldNoteCount{};
};

} // namespace Velbrin::WrapperLib
