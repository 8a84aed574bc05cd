#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/DynamicLibrary.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/MultiPlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace Velbrin::WrapperLib
{

namespace
{
std::string FactoryName(const Processor::IProcessorFactory& factory)
{
    const char* text = factory.mNameText;
    return std::string(text, std::find(text, text + Processor::kProcessorTextSize, '\0'));
}
} // namespace

PlugInsManager::PlugInsManager(ProcessorDescriptors& descriptors) : mDescriptors(descriptors)
{
}

PlugInsManager::PlugInsManager() : PlugInsManager(*ProcessorDescriptors::GetInstance())
{
}

PlugInsManager::~PlugInsManager()
{
    // Handlers first, then the pre-processor handler they point at, then the
    // factories, then the libraries whose code all of them run.
    mActiveSlots.clear();
    mRetiredSlots.clear();
    mPreparedSlots.clear();
    mCache.clear();
    mPreHandler.reset();
    mPlugInFactories.clear();
    mLibraries.clear();
}

// ---------------------------------------------------------------------------
// Set-up

bool PlugInsManager::Init(IProcessingController* owner)
{
    mOwner = owner;
    mLoaded = false;
    const std::vector<ProcessorDescriptor> descriptors = mDescriptors.GetDescriptors();
    const std::size_t slots = descriptors.size() == 1 ? 1 : kMaxSlots;
    for (auto* records : {&mActiveSlots, &mRetiredSlots, &mPreparedSlots})
    {
        for (auto& record : *records)
            record.Clear();
        records->resize(slots);
    }
    mBuildTables.assign(slots, ReadBackTables{});
    mLiveTables.assign(slots, ReadBackTables{});
    mSlotCount.store(static_cast<std::uint32_t>(slots), std::memory_order_release);
    for (std::size_t i = 0; i < kMaxSlots; ++i)
    {
        mOutputTableLock[i].store(0);
        mSlotLock[i].store(0);
        mSecondaryLock[i].store(0);
        mSlotBusy[i].store(false);
        mSecondaryBusy[i].store(false);
    }
    for (std::size_t k = 0; k < descriptors.size(); ++k)
    {
        const ProcessorDescriptor& descriptor = descriptors[k];
        if (descriptor.mName.empty() || descriptor.mIndex != static_cast<std::int32_t>(k))
        {
            VELBRIN_LOG("description", LogLevel::Error, "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(descriptor.mIndex) != 0)
        {
            VELBRIN_LOG("description", LogLevel::Error, "twice the same ", "\n[LOG] ## ", "desc.mProcessorId", " = ",
                        descriptor.mIndex, "\n[LOG] ## ", "desc.mProcessorInstanceName", " = ", descriptor.mName,
                        " ProcessorDescriptor state:\n ", mDescriptors.ToString());
            return false;
        }
    }
    return true;
}

bool PlugInsManager::LoadPlugInsFactories()
{
    if (mLoaded)
    {
        VELBRIN_LOG("internal", LogLevel::Error, "Plugins already loaded, no need to reload");
        return true;
    }
    const std::vector<ProcessorDescriptor> descriptors = mDescriptors.GetDescriptors();
    mLibraries.resize(descriptors.size());
    bool result = true;
    for (std::size_t i = 0; i < descriptors.size(); ++i)
    {
        if (!LoadPlugInFactory(i))
        {
            VELBRIN_LOG("internal", LogLevel::Error, "could not load the engine ", "\n[LOG] ## ",
                        "processor_name.c_str()", " = ", descriptors[i].mName);
            result = false;
            continue;
        }
        if (descriptors[i].mIsMain && !mActiveSlots.empty())
            result = PutProcessorInstanceInSlot(mActiveSlots[0], static_cast<std::int32_t>(i), kDefaultInstrumentKey) &&
                     result;
    }
    mLoaded = true;
    UpdateEngineCache();
    return result;
}

void PlugInsManager::InstallFactories(std::int32_t processorIndex, ProcessorFactories factories)
{
    mPlugInFactories[processorIndex] = std::move(factories);
}

bool PlugInsManager::LoadPlugInFactory(std::size_t index)
{
    try
    {
        const std::vector<ProcessorDescriptor> descriptors = mDescriptors.GetDescriptors();
        if (index >= descriptors.size())
        {
            VELBRIN_LOG("process", LogLevel::Error, "invalid processor id");
            return false;
        }
        const std::string fileName = ProcessorLibraryFileName(descriptors[index].mPath);
        if (fileName.empty())
            return false;
        // Processor libraries load only from the plug-in module's own folder.
        const std::string folder = GetProcessorLibraryFolder();
        if (folder.empty())
        {
            VELBRIN_LOG("process", LogLevel::Error, "unable to find lib: ", fileName);
            return false;
        }
        const std::string path = (std::filesystem::path(folder) / fileName).string();
        mLibraries[index] = std::make_unique<DynamicLibrary>();
        ProcessorFactories factories = LoadFactoriesFromLibrary(*mLibraries[index], path);
        const bool loaded = factories.mProcessorFactory != nullptr;
        mPlugInFactories[static_cast<std::int32_t>(index)] = std::move(factories);
        return loaded;
    }
    catch (...)
    {
        VELBRIN_LOG("process", LogLevel::Error, "ERROR : exception caught");
        return false;
    }
}

void PlugInsManager::SetFixedHostBufferSize(std::optional<std::uint32_t> size)
{
    std::lock_guard lock(mSettingsMutex);
    mFixedHostBufferSize = size;
}

std::optional<std::uint32_t> PlugInsManager::GetFixedHostBufferSize() const
{
    std::lock_guard lock(mSettingsMutex);
    return mFixedHostBufferSize;
}

void PlugInsManager::SetCachePlan(std::map<std::int32_t, CachePlanEntry> plan)
{
    mCachePlan = std::move(plan);
}

const PlugInsManager::CachePlanEntry& PlugInsManager::PlanFor(std::int32_t processorIndex)
{
    return mCachePlan[processorIndex];
}

// ---------------------------------------------------------------------------
// Handlers in slots

std::unique_ptr<PlugInHandler> PlugInsManager::CreateHandler(const std::string& name,
                                                             const ProcessorFactories& factories)
{
    if (factories.mPreProcessorFactory == nullptr)
        return std::make_unique<PlugInHandler>(name, factories.mProcessorFactory.get());
    auto handler = std::make_unique<MultiPlugInHandler>(name, factories.mProcessorFactory.get());
    // Cache jobs create handlers on several threads: the pre-handler is shared.
    std::lock_guard lock(mPreHandlerMutex);
    if (mPreHandler == nullptr)
    {
        mPreHandler = std::make_unique<PrePlugInHandler>(name, factories.mPreProcessorFactory.get(), 0);
        handler->SetPreProcessorHandler(mPreHandler.get());
    }
    return handler;
}

bool PlugInsManager::PutProcessorInstanceInSlot(SlotRecord& slot, std::int32_t processorIndex,
                                                std::uint32_t instrumentKey)
{
    if (mOwner == nullptr)
        return false;
    if (slot.mHandler != nullptr && slot.mProcessorIndex == processorIndex)
        return SetUpPluginSlot(slot);
    if (slot.mHandler != nullptr)
    {
        SlotRecord former = std::move(slot);
        slot.Clear();
        ReturnToCache(former);
    }
    if (processorIndex == -1)
    {
        slot.Clear();
        return true;
    }
    if (TakeFromCache(processorIndex, slot))
        return SetUpPluginSlot(slot);
    if (CountAllHandlers() >= mCacheCapacity)
        EvictFromCache();
    return CreateHandlerInSlot(slot, processorIndex, instrumentKey == kVersionOneInstrumentKey);
}

bool PlugInsManager::CreateHandlerInSlot(SlotRecord& slot, std::int32_t processorIndex, bool forceV1Info)
{
    slot.Clear();
    slot.mProcessorIndex = processorIndex;
    const auto entry = mPlugInFactories.find(processorIndex);
    if (entry == mPlugInFactories.end())
    {
        VELBRIN_LOG("process", LogLevel::Error, "invalid processorid ", processorIndex, " for mPlugInFactories");
        return false;
    }
    if (entry->second.mProcessorFactory == nullptr)
    {
        VELBRIN_LOG("process", LogLevel::Error, "invalid handler ", processorIndex, " for mPlugInFactories");
        return false;
    }
    const std::string name = FactoryName(*entry->second.mProcessorFactory);
    slot.mHandler = CreateHandler(name, entry->second);
    bool initialised = false;
    try
    {
        initialised = slot.mHandler->Initialize(forceV1Info);
    }
    catch (const std::exception& exception)
    {
        VELBRIN_LOG("internal", LogLevel::Error, exception.what());
    }
    if (!initialised)
    {
        VELBRIN_LOG("internal", LogLevel::Error, "could not init the engine ", name);
        return false;
    }
    slot.mNeedsBinding = true;
    return SetUpPluginSlot(slot);
}

bool PlugInsManager::SetUpPluginSlot(SlotRecord& slot)
{
    if (slot.mHandler == nullptr)
    {
        slot.mAppliedSampleRate = 0.0f;
        slot.mAppliedFixedBufferSize.reset();
        return true;
    }
    bool result = true;
    const float sampleRate = mSampleRate.load();
    if (slot.mAppliedSampleRate != sampleRate)
    {
        if (slot.mHandler->SetUpProcessing(&sampleRate))
            slot.mAppliedSampleRate = sampleRate;
        else
        {
            VELBRIN_LOG("init", LogLevel::Error, "error when setting processor::setup on plug in handler ",
                        slot.mHandler->GetName(), " ");
            slot.mAppliedSampleRate = 0.0f;
            result = false;
        }
    }
    const std::optional<std::uint32_t> fixedSize = GetFixedHostBufferSize();
    if (slot.mAppliedFixedBufferSize != fixedSize)
    {
        if (slot.mHandler->SetFixedBufferSize(fixedSize))
            slot.mAppliedFixedBufferSize = fixedSize;
        else
        {
            VELBRIN_LOG("init", LogLevel::Error, "error when setting processor::setup on plug in handler ",
                        slot.mHandler->GetName(), " ");
            slot.mAppliedFixedBufferSize.reset();
            return false;
        }
    }
    return result;
}

PlugInHandler* PlugInsManager::GetHandler(std::uint32_t slot)
{
    if (slot >= GetSlotCount())
    {
        VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
        return nullptr;
    }
    return mActiveSlots[slot].mHandler.get();
}

PlugInHandler* PlugInsManager::GetSecondaryHandler(std::uint32_t slot)
{
    if (slot >= GetSlotCount())
    {
        VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
        return nullptr;
    }
    return mRetiredSlots[slot].mHandler.get();
}

void PlugInsManager::SwapActiveAndRetired(std::uint32_t slot)
{
    if (slot < GetSlotCount())
        std::swap(mActiveSlots[slot], mRetiredSlots[slot]);
}

// ---------------------------------------------------------------------------
// Engine cache

std::uint32_t PlugInsManager::CountOccupiedActiveSlots() const
{
    return static_cast<std::uint32_t>(
        std::count_if(mActiveSlots.begin(), mActiveSlots.end(), [](const SlotRecord& r) { return !r.IsEmpty(); }));
}

std::uint32_t PlugInsManager::CountHandlers(std::int32_t processorIndex) const
{
    std::uint32_t count = 0;
    for (const auto* records : {&mActiveSlots, &mRetiredSlots, &mPreparedSlots})
        for (const SlotRecord& record : *records)
            if (record.mProcessorIndex == processorIndex && record.mHandler != nullptr)
                ++count;
    for (const CacheEntry& entry : mCache)
        if (entry.mProcessorIndex == processorIndex)
            ++count;
    return count;
}

std::uint32_t PlugInsManager::CountAllHandlers() const
{
    std::uint32_t count = 0;
    for (const auto* records : {&mActiveSlots, &mRetiredSlots, &mPreparedSlots})
        for (const SlotRecord& record : *records)
            if (record.mHandler != nullptr)
                ++count;
    return count + static_cast<std::uint32_t>(mCache.size());
}

void PlugInsManager::InsertIntoCache(SlotRecord&& record)
{
    record.mHandler->NotifyEnterCache();
    const std::int32_t index = record.mProcessorIndex;
    mCache.push_back(CacheEntry{index, std::move(record)});
}

void PlugInsManager::UpdateEngineCache()
{
    if (mCacheCapacity == 0)
    {
        mCache.clear();
        return;
    }
    for (auto& [index, plan] : mCachePlan)
    {
        plan.mWanted = std::min(plan.mWanted, plan.mMaximum);
        const auto inActiveSlots = static_cast<std::uint32_t>(
            std::count_if(mActiveSlots.begin(), mActiveSlots.end(),
                          [index = index](const SlotRecord& r) { return r.mHandler && r.mProcessorIndex == index; }));
        auto cachedOfIndex = [this, index = index] {
            return static_cast<std::uint32_t>(std::count_if(
                mCache.begin(), mCache.end(), [index](const CacheEntry& e) { return e.mProcessorIndex == index; }));
        };
        while (cachedOfIndex() > 0 && inActiveSlots + cachedOfIndex() > plan.mMaximum)
        {
            const auto victim = std::find_if(mCache.begin(), mCache.end(),
                                             [index = index](const CacheEntry& e) { return e.mProcessorIndex == index; });
            mCache.erase(victim);
        }
    }
    while (!mCache.empty() && CountOccupiedActiveSlots() + mCache.size() > mCacheCapacity)
        mCache.pop_front();

    VELBRIN_LOG("init", LogLevel::Notice, "Initializing audio engine cache...");
    std::vector<std::pair<std::int32_t, std::unique_ptr<SlotRecord>>> created;
    std::uint32_t planned = 0;
    for (const auto& [index, plan] : mCachePlan)
    {
        const std::int64_t room = static_cast<std::int64_t>(mCacheCapacity) - CountOccupiedActiveSlots() -
                                  static_cast<std::int64_t>(mCache.size()) - planned;
        const std::int64_t wanted = static_cast<std::int64_t>(plan.mWanted) - CountHandlers(index);
        const std::int64_t count = std::clamp<std::int64_t>(wanted, 0, std::max<std::int64_t>(room, 0));
        for (std::int64_t n = 0; n < count; ++n)
            created.emplace_back(index, std::make_unique<SlotRecord>());
        planned += static_cast<std::uint32_t>(count);
    }
    if (!created.empty())
    {
        boost::asio::thread_pool pool(4);
        for (auto& [index, record] : created)
            boost::asio::post(pool, [this, index = index, record = record.get()] {
                if (!CreateHandlerInSlot(*record, index, false))
                    VELBRIN_LOG("init", LogLevel::Error, "Failed to create processor for ",
                                mDescriptors.GetDescriptor(index).mName);
            });
        const auto start = std::chrono::steady_clock::now();
        pool.join();
        VELBRIN_LOG("timing", LogLevel::Notice, "Create ", created.size(), " engines in cache: ",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                    " ms");
    }
    for (auto& [index, record] : created)
        if (record->mHandler != nullptr)
            InsertIntoCache(std::move(*record));
}

bool PlugInsManager::ReturnToCache(SlotRecord& slot)
{
    if (slot.mHandler == nullptr)
    {
        slot.Clear();
        return false;
    }
    const bool isMain = slot.mProcessorIndex == mDescriptors.GetMainDescriptor().mIndex;
    bool refused = false;
    if (!isMain)
        refused = mCacheCapacity == 0 || CountHandlers(slot.mProcessorIndex) >= PlanFor(slot.mProcessorIndex).mMaximum;
    if (!refused && CountAllHandlers() >= mCacheCapacity)
    {
        const bool evicted = EvictFromCache();
        refused = !evicted && !isMain;
    }
    if (refused)
    {
        slot.Clear();
        return false;
    }
    InsertIntoCache(std::move(slot));
    slot.Clear();
    return true;
}

bool PlugInsManager::EvictFromCache()
{
    for (auto entry = mCache.begin(); entry != mCache.end(); ++entry)
        if (CountHandlers(entry->mProcessorIndex) > PlanFor(entry->mProcessorIndex).mWanted)
        {
            mCache.erase(entry);
            return true;
        }
    return false;
}

bool PlugInsManager::TakeFromCache(std::int32_t processorIndex, SlotRecord& slot)
{
    const auto entry = std::find_if(mCache.begin(), mCache.end(), [processorIndex](const CacheEntry& e) {
        return e.mProcessorIndex == processorIndex;
    });
    if (entry == mCache.end())
        return false;
    slot = std::move(entry->mRecord);
    mCache.erase(entry);
    if (slot.mHandler != nullptr)
        slot.mHandler->NotifyLeaveCache();
    return true;
}

// ---------------------------------------------------------------------------
// Locks

void PlugInsManager::TakeSpinLock(std::atomic<std::int32_t>& lock, std::atomic<bool>& busy)
{
    busy.store(true);
    std::int32_t expected = 0;
    while (!lock.compare_exchange_strong(expected, 2))
    {
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    busy.store(false);
}

void PlugInsManager::LockProcessing(std::uint32_t slot)
{
    if (slot < kMaxSlots)
        TakeSpinLock(mSlotLock[slot], mSlotBusy[slot]);
}

void PlugInsManager::UnlockProcessing(std::uint32_t slot)
{
    if (slot < kMaxSlots)
        mSlotLock[slot].store(0);
}

void PlugInsManager::LockRetired(std::uint32_t slot)
{
    if (slot < kMaxSlots)
        TakeSpinLock(mSecondaryLock[slot], mSecondaryBusy[slot]);
}

void PlugInsManager::UnlockRetired(std::uint32_t slot)
{
    if (slot < kMaxSlots)
        mSecondaryLock[slot].store(0);
}

bool PlugInsManager::TryLockProcessingFromAudio(std::uint32_t slot) noexcept
{
    if (slot >= kMaxSlots || mSlotBusy[slot].load())
        return false;
    std::int32_t expected = 0;
    return mSlotLock[slot].compare_exchange_strong(expected, 1);
}

bool PlugInsManager::TryLockRetiredFromAudio(std::uint32_t slot) noexcept
{
    if (slot >= kMaxSlots || mSecondaryBusy[slot].load())
        return false;
    std::int32_t expected = 0;
    return mSecondaryLock[slot].compare_exchange_strong(expected, 1);
}

void PlugInsManager::LockManager()
{
    mManagerWaiting.store(true);
    std::int32_t expected = 0;
    while (!mManagerLock.compare_exchange_strong(expected, 2))
    {
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mManagerWaiting.store(false);
}

void PlugInsManager::UnlockManager() noexcept
{
    mManagerLock.store(0);
}

} // namespace Velbrin::WrapperLib
