// The slots and their two banks: the hand-off of a preset loaded into the alternate
// bank (values carried over, banks exchanged, samples checked, parameters announced),
// the slot processors' set-up and engine values, a slot's MIDI preference helpers,
// and the loading of another instrument into a slot.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/BaseControllerProcessingLink.h"
#include "wrapperlib/src/VST3/CTiming.h"
#include "wrapperlib/src/VST3/ProcessingDescriptorTable.h"
#include "wrapperlib/src/VST3/ControllerFileNames.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"

#include <filesystem>

namespace Velbrin::WrapperLib {

namespace fs = std::filesystem;

namespace {

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < BaseController::kNbSlots;
}

} // namespace

// ---- Carry-over and exchange -------------------------------------------------------------

void BaseController::CarryOverSlotValues(int slot)
{
    if (!IsValidSlot(slot))
        return;
    const SlotData& live = mSlots[static_cast<std::size_t>(slot)];
    const SlotData& loaded = mAltSlots[static_cast<std::size_t>(slot)];
    if (live.mInstrumentKey == kNoInstrumentKey || live.mInstrumentKey != loaded.mInstrumentKey)
        return;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(live.mInstrumentKey);
    if (!descriptors)
        return;
    const SlotContext liveContext = GetSlotContext(slot, kLiveBank);
    const SlotContext loadedContext = GetSlotContext(slot, kAlternateBank);
    const auto pair = [&](std::uint32_t local) {
        const std::uint32_t id = MakeSlotParamId(static_cast<std::uint32_t>(slot), local);
        return std::make_pair(FindBaseParam(id, liveContext), FindBaseParam(id, loadedContext));
    };
    for (const std::uint32_t local : descriptors->mOptimizeLoadParams) {
        const auto [from, to] = pair(local);
        if (from && to && !from->IsChangePending() && from->GetValue() == to->GetValue())
            to->SetChangePending(false);
    }
    const auto carry = [&](const std::vector<std::uint32_t>& list) {
        for (const std::uint32_t local : list) {
            const auto [from, to] = pair(local);
            if (!from || !to)
                continue;
            const bool pending = from->IsChangePending();
            to->SetValue(ParamValue(from->GetValue()), ChangeSource::kSilent, NotifyMode::kNever);
            to->SetChangePending(pending);
        }
    };
    carry(descriptors->mUnsavedParams);
    if (mBusy == 0)
        carry(descriptors->mStateOnlyParams);
}

void BaseController::ApplyLoadedSlot(int slot, bool exchange)
{
    if (!IsValidSlot(slot))
        return;
    const auto index = static_cast<std::size_t>(slot);
    SlotData& live = mSlots[index];
    SlotData& loaded = mAltSlots[index];
    // What the slot's lane still holds belongs to the values being replaced.
    const auto clearQueues = [this](int lane) {
        if (mProcessDataManager)
            mProcessDataManager->ClearQueues(static_cast<std::uint32_t>(lane),
                                             !mPlugInsManager || !mPlugInsManager->IsProcessing());
    };
    if (slot == 0)
        clearQueues(0);
    if (exchange) {
        const bool sameInstrument = live.mInstrumentKey == loaded.mInstrumentKey;
        if (slot != 0) {
            if (sameInstrument) {
                if (live.mSamplesManager && loaded.mSamplesManager)
                    live.mSamplesManager->MoveListenersTo(*loaded.mSamplesManager);
            } else {
                if (mParamMappingMgr)
                    mParamMappingMgr->ResetSlot(slot);
                UnloadSlot(slot);
            }
            live.ReleaseOwnedObjects();
            // Slots 1 and 2 take their listeners with their parameters; slot 0's
            // listeners follow its parameters by id and stay in the live table.
            mParameterNotifier->SwapSlotGroups(static_cast<std::uint32_t>(slot));
        }
        ReservedParams::SwapSlotRows(GetInternalParamIds(kLiveBank), GetInternalParamIds(kAlternateBank),
                                     static_cast<std::uint32_t>(slot));
        std::swap(live.mInternalParameters, loaded.mInternalParameters);
        std::swap(live.mVstParameters, loaded.mVstParameters);
        if (slot != 0) {
            std::swap(live.mActions, loaded.mActions);
            std::swap(live.mSamplesManager, loaded.mSamplesManager);
            std::swap(live.mEngineCache, loaded.mEngineCache);
            std::swap(live.mPreferences, loaded.mPreferences);
        } else {
            SwapParameterContainers(parameters, mAltParameters);
        }
        std::swap(live.mInstrumentKey, loaded.mInstrumentKey);
        std::swap(live.mEngineReload, loaded.mEngineReload);
        std::swap(live.mMappingReload, loaded.mMappingReload);
    }
    if (live.mEngineReload) {
        live.mEngineReload = false;
        // The slot's processor was put in place when the instrument was loaded
        // (LoadSlotInstrument): it stays where the audio side finds it.
        const auto lane = static_cast<std::uint32_t>(slot);
        if (mPlugInsManager && mProcessDataManager && lane < mPlugInsManager->GetSlotCount()) {
            if (const PlugInHandler* handler = mPlugInsManager->GetActiveSlot(lane).mHandler.get()) {
                mProcessDataManager->SetUpFeedbackOutputs(lane, handler->GetStreamCount(),
                                                          mPlugInsManager->GetSampleRate());
                BindEngineValueStreams(live.mInstrumentKey, slot);
            }
        }
    }
    if (slot != 0) {
        clearQueues(slot);
        SetSlotActive(slot, live.mInstrumentKey);
        OnSlotExchanged(slot);
    }
    if (live.mMappingReload) {
        live.mMappingReload = false;
        if (mParamMappingMgr)
            mParamMappingMgr->ReloadSlot(slot);
    }
}

void BaseController::ReportSlotSamples(SlotData& record)
{
    if (!record.mSamplesManager)
        return;
    for (const std::uint32_t id : record.mSamplesManager->GetTrackedParams()) {
        const ISamplesManager::Resolution resolution = record.mSamplesManager->ResolveSample(id);
        if (resolution.mStatus != 0 && resolution.mStatus != 9 && !resolution.mName.empty())
            VELBRIN_LOG_ERROR("preset", "Missing sample: ", resolution.mName);
        record.mSamplesManager->NotifyListeners(id, resolution);
    }
}

// ---- Announcements -----------------------------------------------------------------------

void BaseController::NotifySlotParams(std::int32_t slot, std::int32_t source, const Callback& callback)
{
    if (slot == 0 || slot == -1) {
        for (int each = 0; each < kNbSlots; ++each) {
            const SlotData& record = mSlots[static_cast<std::size_t>(each)];
            if (record.mAwaitingNotification && record.mInstrumentKey != kNoInstrumentKey)
                NotifyParamsOfSlot(each, source, {});
        }
        if (callback)
            callback();
    } else if (IsValidSlot(slot)) {
        if (mSlots[static_cast<std::size_t>(slot)].mAwaitingNotification)
            NotifyParamsOfSlot(slot, source, callback);
    }
    if (source == ChangeSource::kPresetLoad) {
        const int finished = slot < 0 ? 0 : slot;
        OnSlotPresetLoaded(finished, callback);
        if (mPresetManager)
            mPresetManager->SetPresetLoading(false, finished);
    }
}

void BaseController::OnSlotPresetLoaded(int, const Callback&) {}

void BaseController::NotifyParamsOfSlot(int slot, std::int32_t source, const Callback& callback)
{
    if (!IsValidSlot(slot))
        return;
    const std::uint32_t marker = slot != 0 ? GetReservedExtraId(ReservedParams::kPresetLoading, slot) : kNoParamId;
    const bool useMarker = marker != kNoParamId && mBusy == 0;
    if (useMarker) {
        VELBRIN_LOG_NOTICE("gui", "[Controller] set param PresetLoading to 1");
        SetParamValue(ChangeSource::kPresetLoadingMarker, marker, ParamValue(1.0f));
    }
    SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    record.mAwaitingNotification = false;
    if (record.mInstrumentKey != kNoInstrumentKey) {
        const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(record.mInstrumentKey);
        const SlotContext context = GetSlotContext(slot, kLiveBank);
        if (descriptors) {
            std::uint32_t index = 0;
            for (const ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors) {
                const std::uint32_t id = InternalParamIds::kInternalBit +
                                         static_cast<std::uint32_t>(slot) * kParamIdSlotStride + index++;
                BaseParameter* param = FindBaseParam(id, context);
                if (param == nullptr || descriptor.mFlags.test(ParamFlag::kIgnoreOnLoad))
                    continue;
                if (descriptor.mFlags.test(ParamFlag::kOptimizeLoad) && !param->IsChangePending())
                    continue;
                if (source == ChangeSource::kPresetLoad && !descriptor.mFlags.test(ParamFlag::kSavedInPreset) &&
                    !(descriptor.mFlags.test(ParamFlag::kSavedInState) && mInitialized && mBusy != 0))
                    continue;
                param->NotifyListeners(param->GetValue(), source);
            }
        }
        if (callback)
            callback();
        if (descriptors) {
            std::uint32_t index = 0;
            for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
                const std::uint32_t id = static_cast<std::uint32_t>(slot) * kParamIdSlotStride + index++;
                BaseParameter* param = FindBaseParam(id, context);
                if (param == nullptr || descriptor.mFlags.test(ParamFlag::kIgnoreOnLoad))
                    continue;
                const bool optimize = descriptor.mFlags.test(ParamFlag::kOptimizeLoad);
                if (source == ChangeSource::kPresetLoad &&
                    (!descriptor.mFlags.test(ParamFlag::kSavedInPreset) || (optimize && !param->IsChangePending())))
                    continue;
                if (source == ChangeSource::kSilent && optimize && !param->IsChangePending())
                    continue;
                param->NotifyListeners(param->GetValue(), source);
            }
        }
    }
    if (useMarker) {
        VELBRIN_LOG_NOTICE("gui", "[Controller] set param PresetLoading to 0");
        SetParamValue(ChangeSource::kPresetLoadingMarker, marker, ParamValue(0.0f));
    }
}

void BaseController::RefreshSlotParameters(int slot, int mode)
{
    if (slot == 0) {
        for (SlotData& record : mSlots)
            record.mAwaitingNotification = true;
    } else if (IsValidSlot(slot)) {
        mSlots[static_cast<std::size_t>(slot)].mAwaitingNotification = true;
    }
    NotifySlotParams(slot, mode, {});
}

void BaseController::RestartComponentParamValuesChanged()
{
    if (componentHandler != nullptr)
        componentHandler->restartComponent(Steinberg::Vst::kParamValuesChanged);
}

// ---- Processor set-up and engine values --------------------------------------------------

bool BaseController::SetUpSlotProcessors(const SlotContext& context, const Callback& callback)
{
    if (!mPlugInsManager)
        return true;
    const bool both =
        mSlots[1].mInstrumentKey != kNoInstrumentKey && mSlots[2].mInstrumentKey != kNoInstrumentKey;
    const bool idle = mBusy == 0;
    // The processor manager calls the notification at three points of a hand-over;
    // the completion callback runs at the last one.
    struct Completion {
        const Callback* mCallback = nullptr;
        int mCalls = 0;
        static void Run(void* data)
        {
            auto* self = static_cast<Completion*>(data);
            if (++self->mCalls == 3 && self->mCallback && *self->mCallback)
                (*self->mCallback)();
        }
    };
    const auto bind = [&](int slot) {
        const std::int32_t key = mSlots[static_cast<std::size_t>(slot)].mInstrumentKey;
        if (key == kNoInstrumentKey || static_cast<std::uint32_t>(slot) >= mPlugInsManager->GetSlotCount())
            return true;
        SlotRecord& record = mPlugInsManager->GetActiveSlot(static_cast<std::uint32_t>(slot));
        if (record.IsEmpty())
            return true;
        GetProcessingDescriptors(key);
        const SlotParameterSource source(*this, GetSlotContext(slot));
        Completion completion{&callback};
        PresetNotification notification;
        notification.mUserData = &completion;
        notification.mFunction = &Completion::Run;
        notification.mEnabled = static_cast<bool>(callback);
        return mPlugInsManager->LoadPresetInSlot(record, idle ? 1 : 0, source, notification);
    };
    bool result = true;
    const int first = context.mSlotIndex;
    if (first == 0) {
        for (int slot = 0; slot < kNbSlots; ++slot)
            result = bind(slot) && result;
        for (int slot = 0; slot < kNbSlots; ++slot) {
            if (mProcessDataManager)
                mProcessDataManager->OnSlotInstrumentChanged(static_cast<std::uint32_t>(slot));
            OnSlotExchanged(slot);
        }
    } else if (IsValidSlot(first)) {
        result = bind(first);
        if (mProcessDataManager)
            mProcessDataManager->OnSlotInstrumentChanged(static_cast<std::uint32_t>(first));
        OnSlotExchanged(first);
    }
    for (int slot = 0; slot < kNbSlots; ++slot) {
        SlotData& record = mSlots[static_cast<std::size_t>(slot)];
        if (record.mLimiter)
            record.mLimiter->Reconfigure(record.mInstrumentKey, both);
    }
    return result;
}

void BaseController::PushEngineValuesToParams()
{
    if (mPresetLoading.load() || !mPlugInsManager)
        return;
    if (!mPlugInsManager->TakeNewOutputFlag())
        return;
    // The values are copied under the read-back lock and applied after it, so that the
    // audio side never waits for the listeners of a change.
    mEngineValueScratch.clear();
    const std::uint32_t slots = std::min<std::uint32_t>(mPlugInsManager->GetSlotCount(), kNbSlots);
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        const std::int32_t key = mSlots[slot].mInstrumentKey;
        if (key == kNoInstrumentKey)
            continue;
        const bool visible = IsSlotGUIVisible(static_cast<int>(slot));
        std::size_t position = 0;
        mPlugInsManager->VisitReadBackValues(slot, [&](const PlugInsManager::ReadBackEntry& entry) {
            const bool first = position++ < mPlugInsManager->GetLiveReadBackTables(slot).mFirst.size();
            if (!first && !visible)
                return;
            ParamValue value = entry.mIsData ? ParamValue(entry.mData.data(), entry.mSize) : ParamValue(entry.mFloat);
            mEngineValueScratch.emplace_back(static_cast<int>(slot), entry.mDescriptorIndex, std::move(value),
                                             entry.mValueCount);
        });
    }
    for (const auto& [slot, index, value, count] : mEngineValueScratch)
        ApplyEngineValue(slot, index, value, static_cast<std::int32_t>(count));
    mEngineValueScratch.clear();
}

void BaseController::ApplyEngineValue(int slot, std::uint32_t index, const ParamValue& value, std::int32_t valueCount)
{
    const std::uint32_t id = MakeSlotParamId(static_cast<std::uint32_t>(slot), index);
    if (!value.IsFloat()) {
        SetParamValue(ChangeSource::kEngine, id, value);
        return;
    }
    float normalized = value.GetFloat();
    if (IsValidSlot(slot)) {
        if (const IInstrumentDescriptors* table = GetProcessingDescriptors(mSlots[static_cast<std::size_t>(slot)].mInstrumentKey)) {
            if (const ProcessingParamDescriptor* descriptor = table->GetDescriptor(index))
                normalized = PlugInHandler::ScaleIProcessorValueToParam(*descriptor, normalized,
                                                                         static_cast<std::uint32_t>(valueCount));
        }
    }
    const float current = GetParamFloat(id);
    if (!(current < normalized) && !(current > normalized))
        return;
    SetParamValue(ChangeSource::kEngine, id, ParamValue(normalized));
}

void BaseController::SetUpSlotMidiPrefs(std::int32_t slot0Key, std::int32_t key, InternalParamIndexTable& tables,
                                        int slot, const std::string& instrumentName)
{
    (void)instrumentName;
    if (slot <= 0 || slot >= static_cast<int>(InternalParamIndexTable::kSlots))
        return;
    InternalParamIndexTable::Slot& row = tables.mSlots[static_cast<std::size_t>(slot)];
    for (std::size_t kind = 0; kind < ReservedParams::kOptionalCount; ++kind) {
        row.mOptional[kind].reset();
        const char* name = ReservedParams::OptionalNames()[kind];
        if (const std::optional<std::uint32_t> own = FindSlotParamIdByName(key, static_cast<std::uint32_t>(slot), name)) {
            row.mOptional[kind] = *own;
            continue;
        }
        // Through the instrument's MIDI preference file: the parameter that it assigns
        // to the controller that slot 0 binds to this helper. Without a MIDI
        // assignment manager there is no such file reading, and no id.
        (void)slot0Key;
    }
}

// ---- Slot instruments --------------------------------------------------------------------

void BaseController::LoadSlotInstrument(int slot, std::int32_t key)
{
    if (!IsValidSlot(slot))
        return;
    const int bank = GetActiveBank();
    const SlotContext context = GetSlotContext(slot, bank);
    SlotData& record = *context.mSlot;
    const bool enginePresent = IsProcessingRunning();
    record.mEngineReload = enginePresent || record.mInstrumentKey != key;
    if (slot == 0) {
        if (!enginePresent)
            return;
        CreateSlotParameters(context, GetInternalParamIds(bank), record.mInstrumentKey);
        const ProcessorDescriptor* main = ProcessorDescriptors::GetInstance()->FindMain();
        if (main == nullptr)
            VELBRIN_LOG_ERROR("description", "ProcessorDescriptors: main processor not found.");
        const ProcessorDescriptor& descriptor = main ? *main : ProcessorDescriptors::GetDefaultDescriptor();
        // The values reach the processor when the loaded preset is applied, under the
        // slot's lock (ApplyPresetToProcessors).
        mPlugInsManager->LockProcessing(0);
        mPlugInsManager->PutProcessorInstanceInSlot(mPlugInsManager->GetActiveSlot(0), descriptor.mIndex,
                                                    static_cast<std::uint32_t>(key));
        mPlugInsManager->UnlockProcessing(0);
        return;
    }
    record.mMappingReload = record.mInstrumentKey != key;
    const std::string name = JuceVelbrinLib::GetInstrumentFullName(static_cast<std::uint32_t>(key), true);
    const std::int32_t old = record.mInstrumentKey;
    // The slot's processor entry, when the processor manager runs this slot.
    const auto engineSlot = static_cast<std::uint32_t>(slot);
    const bool hasEntry = mPlugInsManager && engineSlot < mPlugInsManager->GetSlotCount();
    std::int32_t processorIndex = -1;
    if (hasEntry && key != kNoInstrumentKey)
        processorIndex = ProcessorDescriptors::GetInstance()->GetDescriptorByPath(name).mIndex;
    const bool preload = hasEntry && record.mEngineReload &&
                         (mPlugInsManager->GetActiveSlot(engineSlot).IsEmpty() ||
                          mPlugInsManager->GetActiveSlot(engineSlot).mProcessorIndex != processorIndex);
    const bool reload = !name.empty() && (old != key || bank == kAlternateBank);
    if (name.empty()) {
        record.mActions.clear();
        record.mLocks.clear();
        record.mSamplesManager.reset();
    }
    if (preload) {
        mPlugInsManager->LockProcessing(engineSlot);
        mPlugInsManager->PutProcessorInstanceInSlot(mPlugInsManager->GetActiveSlot(engineSlot), -1, 0);
        mPlugInsManager->UnlockProcessing(engineSlot);
    }
    Resources* resources = CSingleton<Resources>::GetInstance();
    const std::string previousFolder = resources->PeekResourcesFolder();
    std::int32_t target = key;
    if (old != key || reload) {
        CTiming timing("Reload params " + name, LogLevel::Info, "timing");
        if (mParamMappingMgr)
            mParamMappingMgr->PrepareSlot(slot, key == kNoInstrumentKey);
        std::string description;
        if (!name.empty() && FindResourceFileAnyCase(name + ".xml", description, true))
            resources->AddNewResourcesPath(GetParentFolder(description));
        if (!description.empty()) {
            std::unique_ptr<ContentLoader> loader = CreateContentLoader(key, slot == 0, {});
            loader->SetHostType(mHostType);
            if (loader->Load(description, mHostApplicationName) == ContentLoader::kFailed) {
                VELBRIN_LOG_ERROR("param", "The parameter file '", description, "' has not been parsed correctly");
                return;
            }
            if (InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key)) {
                for (ParamDescriptor& descriptor : descriptors->mVstParamDescriptors)
                    descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
                for (ParamDescriptor& descriptor : descriptors->mInternalParamDescriptors)
                    descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
            }
            // Processing reads the description it was just given.
            if (!mDescriptorTables)
                mDescriptorTables = std::make_unique<ProcessingDescriptorTables>();
            mDescriptorTables->Rebuild(key);
        } else {
            target = kNoInstrumentKey;
        }
        if (bank == kLiveBank && target != record.mInstrumentKey)
            UnloadSlot(slot);
        CreateSlotParameters(context, GetInternalParamIds(bank), target);
        if (!name.empty() && target != kNoInstrumentKey) {
            SetUpSlotMidiPrefs(GetSlotInstrumentKey(0, bank), target, GetInternalParamIds(bank), slot, name);
            // The slot's preferences go to the user's folder of the instrument.
            const std::string instrumentFolder = resources->GetMakerDataFolder() + "/Velbrin/" + name;
            std::error_code error;
            record.mPreferences.SetFilePath(fs::is_directory(fs::path(instrumentFolder), error)
                                                ? instrumentFolder + "/tmp"
                                                : GetParentFolder(description));
        }
    }
    if (old != target && mParamMappingMgr)
        mParamMappingMgr->InitializeSlot(slot, record.mInstrumentKey, context);
    if (reload && target != kNoInstrumentKey)
        LoadSlotActions(context, name);
    if (!previousFolder.empty())
        resources->AddNewResourcesPath(previousFolder);
    if (preload) {
        CTiming timing("Preload engine " + name, LogLevel::Info, "timing");
        mPlugInsManager->LockProcessing(engineSlot);
        mPlugInsManager->PutProcessorInstanceInSlot(mPlugInsManager->GetActiveSlot(engineSlot), processorIndex,
                                                    static_cast<std::uint32_t>(target));
        mPlugInsManager->UnlockProcessing(engineSlot);
    }
    if (old != target || reload) {
        record.mPreferences.Load();
        ApplyPreferenceValues(slot);
    }
}

void BaseController::UnloadSlot(int slot)
{
    if (!IsValidSlot(slot))
        return;
    SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    if (record.mInstrumentKey != kNoInstrumentKey)
        record.mPreferences.Save();
    record.mLocks.clear();
    std::swap(record.mLocks, mAltSlots[static_cast<std::size_t>(slot)].mLocks);
}

void BaseController::PrepareSlotInstrument(int slot, std::int32_t instrumentId)
{
    LoadSlotInstrument(slot, instrumentId);
}

void BaseController::ReconcileBanks(int slot)
{
    if (slot == 0) {
        for (int each = 0; each < kNbSlots; ++each)
            CarryOverSlotValues(each);
        return;
    }
    CarryOverSlotValues(slot);
}

void BaseController::CommitLoadedSlot(int slot, bool fromAlternateBank)
{
    if (slot == 0 && fromAlternateBank) {
        for (int each = 0; each < kNbSlots; ++each)
            ApplyLoadedSlot(each, true);
        return;
    }
    ApplyLoadedSlot(slot, fromAlternateBank);
}

bool BaseController::ReapplyParameterActions(int)
{
    return false;
}

void BaseController::ReloadSlotSamples(int slot)
{
    if (slot == 0) {
        for (SlotData& record : mSlots)
            ReportSlotSamples(record);
        return;
    }
    if (IsValidSlot(slot))
        ReportSlotSamples(mSlots[static_cast<std::size_t>(slot)]);
}

bool BaseController::ApplyPresetToProcessors(int slot)
{
    if (!IsValidSlot(slot))
        return false;
    return SetUpSlotProcessors(GetSlotContext(slot, kLiveBank), {});
}

bool BaseController::IsSlotBusy(int slot)
{
    return IsValidSlot(slot) && mSlots[static_cast<std::size_t>(slot)].mBusy;
}

// ---- Mappings ----------------------------------------------------------------------------

bool BaseController::HasUserChangedMacros()
{
    return false;
}

bool BaseController::ConvertVersionedPreset(PresetConversionContext&)
{
    return false;
}

void BaseController::ForgetMappingCache() {}

void BaseController::SetMappingEditedSlot(int, int) {}

bool BaseController::LoadMappingPage(int, std::optional<std::size_t>)
{
    return true;
}

void BaseController::LoadSlotMappings(int slot, std::optional<std::size_t> page)
{
    if (mParamMappingMgr)
        mParamMappingMgr->LoadCurrentSlot(2, slot, page);
}

} // namespace Velbrin::WrapperLib
