#pragma once

#include "wrapperlib/src/VelbrinProcessor/ISlotParameterSource.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataStorage.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorLibraryLoader.h"
#include "wrapperlib/src/VelbrinProcessor/SlotRecord.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velbrin
{
class DynamicLibrary;
}

namespace Velbrin::WrapperLib
{

class IInstrumentDescriptors;
class IProcessingController;
class PrePlugInHandler;
class ProcessorDescriptors;

// Ties processors to the plug-in's processing slots: it loads the processor
// libraries and their factories, keeps the handlers of the one or three slots
// (active, retired while fading out, prepared ahead of a change), a cache of
// handlers made ahead of time so that a slot switches processors without
// creating one on the audio path, and the locks through which the controller,
// the slot mixer and the audio thread share the slots. It binds parameter
// descriptors to a slot's processor, applies preset values to it and reads
// back the values the processor changes.
class PlugInsManager
{
public:
    struct CachePlanEntry
    {
        std::uint32_t mWanted = 0;
        std::uint32_t mMaximum = 0;
    };

    // A value read back from a processor after a block.
    struct ReadBackEntry
    {
        std::uint32_t mDescriptorIndex = 0;
        std::uint32_t mProcessorId = 0;
        bool mIsData = false;
        float mFloat = 0.0f;
        std::vector<std::uint8_t> mData; // storage of a data value, sized when built
        std::uint32_t mSize = 0;
        std::uint32_t mValueCount = 0;
    };
    // What is read back from one slot: every block (first list) and on
    // request (second list).
    struct ReadBackTables
    {
        std::vector<ReadBackEntry> mFirst;
        std::vector<ReadBackEntry> mSecond;
        std::int32_t mProcessorIndex = -1;
    };

    // The main processor's instrument key.
    static constexpr std::uint32_t kDefaultInstrumentKey = 48;
    // Instrument key whose processors are initialised with the version-1 record.
    static constexpr std::uint32_t kVersionOneInstrumentKey = 16;

    explicit PlugInsManager(ProcessorDescriptors& descriptors);
    PlugInsManager();
    ~PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    // --- Set-up (message thread) ---
    bool Init(IProcessingController* owner);
    bool LoadPlugInsFactories();
    bool IsLoaded() const noexcept { return mLoaded; }
    // Factories of a processor descriptor that come from no library file
    // (tests, processors built into the plug-in).
    void InstallFactories(std::int32_t processorIndex, ProcessorFactories factories);
    void UpdateEngineCache();

    // --- Slots ---
    bool PutProcessorInstanceInSlot(SlotRecord& slot, std::int32_t processorIndex, std::uint32_t instrumentKey);
    bool CreateHandlerInSlot(SlotRecord& slot, std::int32_t processorIndex, bool forceV1Info);
    bool SetUpPluginSlot(SlotRecord& slot);
    // False when the handler was destroyed instead of cached.
    bool ReturnToCache(SlotRecord& slot);
    bool EvictFromCache();
    bool TakeFromCache(std::int32_t processorIndex, SlotRecord& slot);
    std::uint32_t CountHandlers(std::int32_t processorIndex) const;
    std::uint32_t CountAllHandlers() const;
    std::uint32_t CountCachedHandlers() const { return static_cast<std::uint32_t>(mCache.size()); }

    std::uint32_t GetSlotCount() const noexcept { return mSlotCount.load(std::memory_order_acquire); }
    SlotRecord& GetActiveSlot(std::uint32_t slot) { return mActiveSlots.at(slot); }
    SlotRecord& GetRetiredSlot(std::uint32_t slot) { return mRetiredSlots.at(slot); }
    SlotRecord& GetPreparedSlot(std::uint32_t slot) { return mPreparedSlots.at(slot); }
    // The primary and secondary handler of a slot; null for an empty slot, and
    // "invalid processor slot id" is logged for a slot out of range.
    PlugInHandler* GetHandler(std::uint32_t slot);
    PlugInHandler* GetSecondaryHandler(std::uint32_t slot);
    PrePlugInHandler* GetPreHandler() noexcept { return mPreHandler.get(); }
    // Exchanges a slot's active and retired records (only while not processing).
    void SwapActiveAndRetired(std::uint32_t slot);

    // --- Settings ---
    void SetSampleRate(float rate) noexcept { mSampleRate.store(rate); }
    float GetSampleRate() const noexcept { return mSampleRate.load(); }
    void SetFixedHostBufferSize(std::optional<std::uint32_t> size);
    std::optional<std::uint32_t> GetFixedHostBufferSize() const;
    void SetCacheCapacity(std::uint32_t capacity) { mCacheCapacity = capacity; }
    void SetCachePlan(std::map<std::int32_t, CachePlanEntry> plan);
    const std::map<std::int32_t, CachePlanEntry>& GetCachePlan() const { return mCachePlan; }
    void SetSendAll(std::int32_t sendAll) { mSendAll = sendAll; }
    void SetSecondCacheSetting(std::uint8_t value) { mSecondSetting = value; }
    void SetProcessing(bool processing) noexcept { mIsProcessing.store(processing); }
    bool IsProcessing() const noexcept { return mIsProcessing.load(); }

    // --- Locks: 0 free, 1 held by the audio side, 2 by the controller side ---
    // Controller side: raises the busy flag, then takes the lock retrying every ms.
    void LockProcessing(std::uint32_t slot);
    void UnlockProcessing(std::uint32_t slot);
    void LockRetired(std::uint32_t slot);
    void UnlockRetired(std::uint32_t slot);
    // Audio side: one attempt, none while the controller waits.
    bool TryLockProcessingFromAudio(std::uint32_t slot) noexcept;
    bool TryLockRetiredFromAudio(std::uint32_t slot) noexcept;
    // The manager-wide lock used while the controller initialises.
    void LockManager();
    void UnlockManager() noexcept;

    std::array<std::atomic<std::int32_t>, kMaxSlots> mSlotLock{};
    std::array<std::atomic<std::int32_t>, kMaxSlots> mSecondaryLock{};
    std::array<std::atomic<bool>, kMaxSlots> mSlotBusy{};
    std::array<std::atomic<bool>, kMaxSlots> mSecondaryBusy{};

    // --- Binding, preset application and read-back ---
    bool InitBindingParamId(SlotRecord& slot, std::uint32_t paramId, std::uint32_t slotIndex,
                            std::uint32_t descriptorIndex, IInstrumentDescriptors& table,
                            const ISlotParameterSource& source);
    bool NotFoundInEngine(IInstrumentDescriptors& table, std::uint32_t descriptorIndex,
                          const ProcessingParamDescriptor& descriptor, const PlugInHandler& handler);
    bool BindSlotParameters(SlotRecord& slot, const ISlotParameterSource& source);
    bool LoadPresetInSlot(SlotRecord& slot, std::uint32_t layer, const ISlotParameterSource& source,
                          const PresetNotification& notification);
    void SendPresetValues(const ISlotParameterSource& source, PlugInHandler& handler, std::uint32_t layer,
                          const PresetNotification& notification);
    void BuildReadBackTables(const ISlotParameterSource& source, std::int32_t processorIndex, PlugInHandler& handler);
    // Audio side, after a slot's block: never waits for the table lock.
    bool ReadBackSlotValues(std::uint32_t slot);
    // Reads and clears the flag raised when values were read back.
    bool TakeNewOutputFlag() noexcept { return mNewOutput.exchange(0) != 0; }
    // Message thread: the live read-back values of a slot, under its table lock.
    void VisitReadBackValues(std::uint32_t slot, const std::function<void(const ReadBackEntry&)>& visitor);
    const ReadBackTables& GetLiveReadBackTables(std::uint32_t slot) const { return mLiveTables.at(slot); }

    // The buffers the one block run after a preset application uses.
    struct BufferPool
    {
        std::vector<std::vector<float>> mBuffers;
        std::vector<float*> mPointers;
    };

private:
    std::unique_ptr<PlugInHandler> CreateHandler(const std::string& name, const ProcessorFactories& factories);
    bool LoadPlugInFactory(std::size_t index);
    const CachePlanEntry& PlanFor(std::int32_t processorIndex);
    void InsertIntoCache(SlotRecord&& record);
    void LockOutputTables();
    void UnlockOutputTables() noexcept;
    void RunSettlingBlock(std::uint32_t slot, PlugInHandler& handler);
    std::uint32_t CountOccupiedActiveSlots() const;
    static void TakeSpinLock(std::atomic<std::int32_t>& lock, std::atomic<bool>& busy);

    struct CacheEntry
    {
        std::int32_t mProcessorIndex;
        SlotRecord mRecord;
    };

    ProcessorDescriptors& mDescriptors;
    IProcessingController* mOwner = nullptr;
    std::atomic<float> mSampleRate{44100.0f};
    mutable std::mutex mSettingsMutex;
    std::optional<std::uint32_t> mFixedHostBufferSize;
    bool mLoaded = false;
    std::int32_t mSendAll = 0;
    std::uint8_t mSecondSetting = 0;
    // Destroyed last: the libraries' code must outlive their factories and handlers.
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<std::int32_t, ProcessorFactories> mPlugInFactories;
    std::mutex mPreHandlerMutex;
    std::unique_ptr<PrePlugInHandler> mPreHandler;
    std::atomic<std::uint32_t> mSlotCount{0};
    std::vector<SlotRecord> mActiveSlots;
    std::vector<SlotRecord> mRetiredSlots;
    std::vector<SlotRecord> mPreparedSlots;
    std::list<CacheEntry> mCache; // insertion order, oldest first
    std::map<std::int32_t, CachePlanEntry> mCachePlan;
    std::uint32_t mCacheCapacity = 0;
    std::array<std::atomic<std::int32_t>, kMaxSlots> mOutputTableLock{};
    std::atomic<std::int32_t> mNewOutput{0};
    std::vector<ReadBackTables> mBuildTables;
    std::vector<ReadBackTables> mLiveTables;
    std::atomic<bool> mIsProcessing{false};
    std::atomic<std::int32_t> mManagerLock{0};
    std::atomic<bool> mManagerWaiting{false};
    std::array<std::array<BufferPool, 3>, kMaxSlots> mBufferPools;
};

} // namespace Velbrin::WrapperLib
